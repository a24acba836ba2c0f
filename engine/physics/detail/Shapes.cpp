/*
 * Turns shape descriptions and triangle meshes into Bullet collision shapes, and answers volume,
 * nearest-point and sphere-overlap questions about the finished shapes. A mesh is first checked
 * and built into a tree by BuildMeshBvh; a description then points at that tree, and CreateShape
 * wraps it with a node's scale. Boxes, spheres and capsules have the scale multiplied into their
 * dimensions instead. The queries switch on Bullet's own shape type, bring the point into the
 * shape's local space and carry the answer back out. Nothing is kept between calls.
 */
#include "engine/physics/detail/Shapes.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/Convert.h"

#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <glm/common.hpp>
#include <glm/exponential.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace ash::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float MaxComponent(glm::vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Nearest point over the triangles a mesh shape reports for a box (all of them for its whole bounds).
class NearestTriangleCallback : public btTriangleCallback {
public:
    // The point must be in the mesh shape's local space, the space in which Bullet hands out the
    // triangles.
    explicit NearestTriangleCallback(const btVector3& p) : _p(p) {}
    void processTriangle(btVector3* triangle, int, int) override {
        btSubSimplexClosestResult result;
        _solver.closestPtPointTriangle(_p, triangle[0], triangle[1], triangle[2], result);
        const btScalar d2 = (result.m_closestPointOnSimplex - _p).length2();
        // Squared distances give the same order without a square root. The strict comparison keeps
        // the first of several equally near triangles.
        if (d2 < _best) {
            _best = d2;
            _point = result.m_closestPointOnSimplex;
        }
    }
    bool Found() const { return _best < std::numeric_limits<btScalar>::max(); }
    btScalar BestDistance2() const { return _best; }
    const btVector3& Point() const { return _point; }

private:
    btVector3 _p;
    btVector3 _point{0, 0, 0};
    btScalar _best = std::numeric_limits<btScalar>::max();
    btVoronoiSimplexSolver _solver;
};

}  // namespace

// Everything is checked before Bullet sees the mesh, because the tree is built straight from the
// raw arrays and a bad index would read outside them.
std::shared_ptr<const MeshBvh> BuildMeshBvh(std::shared_ptr<const TriangleMesh> mesh, std::string_view owner) {
    if (!mesh || mesh->indices.empty()) {
        ASH_LOG_ERROR("physics", "mesh collider on '{}' has no triangles; it collides with nothing", owner);
        return nullptr;
    }
    const auto& indices = mesh->indices;
    const auto& vertices = mesh->vertices;
    if (indices.size() % 3 != 0) {
        ASH_LOG_ERROR("physics", "mesh collider on '{}': {} indices is not a whole number of triangles; ignored",
                      owner, indices.size());
        return nullptr;
    }
    // Bullet counts in int, so both totals must fit before the casts below.
    if (vertices.size() > size_t(INT_MAX) || indices.size() / 3 > size_t(INT_MAX)) {
        ASH_LOG_ERROR("physics", "mesh collider on '{}' is too large ({} vertices); ignored", owner, vertices.size());
        return nullptr;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            ASH_LOG_ERROR("physics", "mesh collider on '{}': index {} (at {}) is out of range of {} vertices; ignored",
                          owner, indices[i], i, vertices.size());
            return nullptr;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!Finite(vertices[i])) {
            ASH_LOG_ERROR("physics", "mesh collider on '{}': vertex {} is not finite; ignored", owner, i);
            return nullptr;
        }
    }

    auto bvh = std::make_shared<MeshBvh>();
    // Only ownership moves here. The TriangleMesh stays where it is, so the references to its
    // indices and vertices remain valid.
    bvh->source = std::move(mesh);
    btIndexedMesh part;
    part.m_numTriangles = int(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    // Strides are in bytes from one triangle or vertex to the next: three 32-bit indices make 12.
    part.m_triangleIndexStride = int(3 * sizeof(uint32_t));
    part.m_numVertices = int(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = int(sizeof(glm::vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    bvh->arrays = std::make_unique<btTriangleIndexVertexArray>();
    bvh->arrays->addIndexedMesh(part, PHY_INTEGER);
    // The shape keeps a pointer to the arrays, so they must outlive it; MeshBvh declares them
    // first and therefore destroys them last. The flags ask for quantized bounds and for the tree
    // to be built at once.
    bvh->shape = std::make_unique<btBvhTriangleMeshShape>(bvh->arrays.get(), true, true);
    return bvh;
}

std::unique_ptr<btCollisionShape> CreateShape(const ShapeDesc& desc, glm::vec3 scale, std::string_view owner) {
    // Primitives are symmetric, so a mirrored scale gives the same shape as a positive one. The
    // mesh case uses the signed scale, since mirroring changes its triangles.
    const glm::vec3 s = glm::abs(scale);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            // Bullet wants half extents: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
            const glm::vec3 half = glm::abs(desc.size) * s * 0.5f;
            if (!Finite(half)) break;
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 at scale
            // (1, 2, 3) becomes 1.5.
            const float r = std::abs(desc.radius) * MaxComponent(s);
            if (!std::isfinite(r)) break;
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeDesc::Kind::Capsule: {
            // Clamped because it indexes the scale vector. The other two axes follow by wrapping
            // round: for axis 1 they are 2 and 0.
            const int axis = std::clamp(desc.axis, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::abs(desc.radius) * across;
            // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 leaves a
            // cylinder of 1. When the caps alone are taller than the height, the cylinder is 0 and
            // the capsule becomes a ball of radius r.
            const float cylinder = std::max(0.f, std::abs(desc.height) * along - 2.f * r);
            if (!std::isfinite(r) || !std::isfinite(cylinder)) break;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ShapeDesc::Kind::Mesh: {
            if (!desc.mesh) return nullptr;
            // A flattened or non-finite scale would make Bullet divide by zero when it unscales queries.
            if (!Finite(scale) || scale.x == 0.f || scale.y == 0.f || scale.z == 0.f) break;
            // The scaled shape only refers to the shared tree, so the tree behind desc.mesh must
            // outlive it.
            return std::make_unique<btScaledBvhTriangleMeshShape>(desc.mesh->shape.get(), ToBt(scale));
        }
    }
    ASH_LOG_ERROR("physics", "collider on '{}' has a size or scale that is not usable; it collides with nothing",
                  owner);
    return nullptr;
}

// Dimensions are read back from the built shape, so the scale is already in them. A mesh, like any
// type not listed, counts as 0.
float ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.f / 3.f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float r = capsule.getRadius();
            // The half height covers the cylinder only, and the two caps add one whole ball:
            // radius 0.5 and half height 0.5 give about 0.785 + 0.524 = 1.309.
            return kPi * r * r * 2.f * capsule.getHalfHeight() + 4.f / 3.f * kPi * r * r * r;
        }
        default:
            return 0.f;
    }
}

btVector3 ClosestPointOnShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& p) {
    const btVector3 local = xf.invXform(p);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                              std::clamp(local.z(), -h.z(), h.z()));
            // An inside point is returned untouched rather than sent through the transform and
            // back, so its distance to the result is exactly 0.
            return q == local ? p : xf(q);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            const btScalar length = local.length();
            // The test also guards the division: a length of 0 is never greater than r.
            return length <= r ? p : xf(local * (r / length));
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            const btScalar hh = capsule.getHalfHeight();
            btVector3 q(0, 0, 0);
            // The nearest point on the capsule's inner segment comes first; from there the capsule
            // is treated as a sphere around that point.
            q[up] = std::clamp(local[up], -hh, hh);
            const btVector3 d = local - q;
            const btScalar length = d.length();
            const btScalar r = capsule.getRadius();
            return length <= r ? p : xf(q + d * (r / length));
        }
        case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            btTransform identity;
            identity.setIdentity();
            btVector3 lo, hi;
            // The shape's own bounds select every triangle, so the cost grows with the size of the
            // mesh.
            shape.getAabb(identity, lo, hi);
            NearestTriangleCallback nearest(local);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&nearest, lo, hi);
            return nearest.Found() ? xf(nearest.Point()) : p;
        }
        default:
            return p;
    }
}

bool SphereOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& centre, float radius) {
    const int type = shape.getShapeType();
    if (type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        const btVector3 local = xf.invXform(centre);
        // A triangle outside this box is farther away than the radius, so the tree can skip it.
        const btVector3 reach(radius, radius, radius);
        NearestTriangleCallback nearest(local);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&nearest, local - reach, local + reach);
        // The box's corners lie beyond the sphere, so the distance still decides: with radius 1, a
        // point at (0.9, 0.9, 0.9) is in the box but about 1.56 away. Only the surface counts, so
        // a sphere wholly inside a closed mesh does not overlap it.
        return nearest.Found() && nearest.BestDistance2() <= btScalar(radius) * radius;
    }
    // A centre inside a convex shape is its own nearest point, so the distance is 0 and even a
    // radius of 0 overlaps.
    return (ClosestPointOnShape(shape, xf, centre) - centre).length2() <= btScalar(radius) * radius;
}

}  // namespace ash::detail
