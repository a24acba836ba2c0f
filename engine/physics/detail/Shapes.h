#pragma once
// Bullet shapes built from collider descriptions, and the geometric queries on them that do not need a world.
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/ShapeDesc.h"

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include <memory>
#include <string_view>

namespace ash::detail {

/// A TriangleMesh turned into Bullet's bounding-volume tree. Shared by every collider using the same mesh;
/// the source mesh is kept alive because Bullet reads its arrays in place.
struct MeshBvh {
    std::shared_ptr<const TriangleMesh> source;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

/// Builds the tree of a mesh; nullptr (and an error naming `owner`) when the mesh is empty or broken
/// (index count not a multiple of 3, an index out of range, a non-finite vertex).
std::shared_ptr<const MeshBvh> BuildMeshBvh(std::shared_ptr<const TriangleMesh> mesh, std::string_view owner);

/// The Bullet shape of a description at a node scale (centre excluded: it goes into the transform).
/// nullptr when the shape cannot collide: no mesh, or a size that is not finite (logged, naming `owner`).
std::unique_ptr<btCollisionShape> CreateShape(const ShapeDesc& desc, glm::vec3 scale, std::string_view owner);

/// Volume of a leaf shape in m³ (for sharing a body's mass between its colliders).
float ShapeVolume(const btCollisionShape& shape);

/// The point of a leaf shape (at `xf`) nearest to `p`; `p` itself when inside a convex shape. For a mesh,
/// the nearest point of its surface.
btVector3 ClosestPointOnShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& p);

/// True when the sphere (centre, radius) touches or overlaps the leaf shape at `xf`. Allocation-free.
bool SphereOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& centre, float radius);

}  // namespace ash::detail
