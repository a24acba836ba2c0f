/*
 * Turns the colliders under a node into world-space triangles for the navigation bake.
 * GatherStaticColliders collects them, skips those that are disabled, being destroyed, triggers,
 * on masked-out layers or carried by an enabled rigid body, and marks the rest as walkable or
 * obstacle. AddCollider then picks the NavGeometry helper for the shape, applying the node's pose
 * and scale. Meshes take a further pass that turns their triangles upwards.
 */
#include "engine/nav/NavGather.h"

#include "engine/nav/NavGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

bool MovesWithABody(const Node& node) {
    // The walk goes on past the gather root up to the top of the tree, so a body above that root
    // also excludes the collider.
    for (const Node* n = &node; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            const auto* body = dynamic_cast<const RigidBody*>(n->ComponentAt(i));
            if (body && body->IsEnabled()) return true;
        }
    }
    return false;
}

float MaxComponent(glm::vec3 v) { return std::max({v.x, v.y, v.z}); }

/// The triangles of a collision mesh, each turned so its normal points up (or sideways, for walls).
void AddDoubleSidedMesh(NavGeometry& out, const TriangleMesh& mesh, const glm::mat4& toWorld, NavArea area) {
    // Triangles already in the geometry lie before this index and keep their winding.
    const size_t first = out.TriangleCount();
    out.AddMesh(mesh.vertices, mesh.indices, toWorld, area);
    for (size_t t = first; t < out.TriangleCount(); ++t) {
        uint32_t* idx = &out.indices[t * 3];
        if (idx[0] >= out.vertices.size() || idx[1] >= out.vertices.size() || idx[2] >= out.vertices.size())
            continue;  // broken: the bake reports it
        const glm::vec3 a = out.vertices[idx[0]], b = out.vertices[idx[1]], c = out.vertices[idx[2]];
        // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0), so b and c
        // swap and the face points to +Y. Vertical faces give 0 and stay as they are.
        if (glm::cross(b - a, c - a).y < 0.f) std::swap(idx[1], idx[2]);
    }
}

/// Adds one collider's shape; false when it is not a kind that shapes the ground.
bool AddCollider(NavGeometry& out, const Collider& collider, NavArea area) {
    const Node& node = collider.GetNode();
    const glm::vec3 center = node.TransformPoint(collider.Center());
    const glm::quat rotation = node.Rotation();
    // Mirroring scales are negative; sizes and radii need the magnitude.
    const glm::vec3 scale = glm::abs(node.WorldScale());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // AddBox takes half extents: a size of 2 at scale 3 gives 3.
        out.AddBox(center, rotation, glm::abs(box->Size()) * scale * 0.5f, area);
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere stays round under uneven scale by following the largest axis: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        out.AddCapsule(center, rotation, std::abs(sphere->Radius()) * MaxComponent(scale), 0.f, area);
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = static_cast<int>(capsule->GetDirection());
        // The radius follows the larger scale of the two axes across the capsule, the length the
        // scale along it.
        const float radius = std::abs(capsule->Radius()) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // Height includes both caps: height 2 with radius 0.5 leaves 0.5 each side. A height below
        // the diameter would go negative, which AddCapsule rejects, so it is clamped to a sphere.
        const float halfLength = std::max(0.f, std::abs(capsule->Height()) * scale[axis] * 0.5f - radius);
        // AddCapsule lies along local Y; turn that onto the collider's axis.
        glm::quat toAxis(1.f, 0.f, 0.f, 0.f);
        // A quarter turn about Z takes +Y to +X; the one about X below takes +Y to +Z.
        if (axis == 0) toAxis = glm::angleAxis(-0.5f * glm::pi<float>(), glm::vec3(0.f, 0.f, 1.f));
        if (axis == 2) toAxis = glm::angleAxis(0.5f * glm::pi<float>(), glm::vec3(1.f, 0.f, 0.f));
        out.AddCapsule(center, rotation * toAxis, radius, halfLength, area);
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (!mesh->GetMesh()) return false;
        // The offset is applied first, in local space, so it is rotated and scaled with the node.
        AddDoubleSidedMesh(out, *mesh->GetMesh(), node.LocalToWorld() * glm::translate(glm::mat4(1.f), collider.Center()),
                           area);
        return true;
    }
    return false;
}

}  // namespace

size_t GatherStaticColliders(const Node& root, NavGeometry& out, const NavGatherOptions& options) {
    std::vector<Collider*> colliders;
    root.FindAllInSubtree(colliders);
    size_t added = 0;
    for (const Collider* collider : colliders) {
        const Node& node = collider->GetNode();
        if (!collider->IsEnabled() || collider->IsDestroying() || collider->IsTrigger()) continue;
        if (!(node.LayerBit() & options.layerMask) || MovesWithABody(node)) continue;
        // The callback can only add obstacles; it is not asked when the layer already decides.
        const bool blocks = (node.LayerBit() & options.obstacleLayers) || (options.blocksOnly && options.blocksOnly(node));
        const NavArea area = blocks ? NavArea::Obstacle : NavArea::Walkable;
        // The bool adds 1 or 0, so the total counts colliders, not triangles.
        added += AddCollider(out, *collider, area);
    }
    return added;
}

}  // namespace ash
