#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/scene/TypeInfo.h"

#include <memory>

namespace ash {

namespace detail {
struct MeshBvh;
}

/// A triangle mesh for static level geometry (floors, walls, ramps). It collides only while static: under a
/// kinematic or dynamic body it is left out of the simulation (with an error), because moving concave
/// shapes cannot be resolved reliably; give bodies boxes, spheres and capsules.
class MeshCollider final : public Collider {
    ASH_COMPONENT(MeshCollider)

    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;

    const std::shared_ptr<const TriangleMesh>& GetMesh() const { return _mesh.asset; }
    /// Shares the mesh (read-only from now on). A broken mesh (index count not a multiple of 3, an index out
    /// of range, a non-finite vertex) is logged and collides with nothing.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f.Add("mesh", &MeshCollider::_mesh);
    }

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    friend class detail::WorldImpl;

    /// The tree of the current mesh, built on first use and shared with copies of this collider.
    const std::shared_ptr<const detail::MeshBvh>& Bvh() const;

    Asset<TriangleMesh> _mesh;
    mutable std::shared_ptr<const detail::MeshBvh> _bvh;
    mutable const TriangleMesh* _bvhSource = nullptr;  // the mesh _bvh was built from
};

}  // namespace ash
