#include "engine/physics/MeshCollider.h"

#include "engine/physics/detail/Shapes.h"
#include "engine/scene/Node.h"

namespace ash {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (_mesh.asset == mesh) return;
    _mesh.asset = std::move(mesh);
    ShapeChanged();
}

const std::shared_ptr<const detail::MeshBvh>& MeshCollider::Bvh() const {
    // Rebuilt only when the mesh changes, so a broken mesh is reported once.
    if (_bvhSource != _mesh.asset.get()) {
        _bvhSource = _mesh.asset.get();
        _bvh = _mesh.asset ? detail::BuildMeshBvh(_mesh.asset, GetNode().Name()) : nullptr;
    }
    return _bvh;
}

void MeshCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Mesh;
    out.mesh = Bvh().get();
}

}  // namespace ash
