#pragma once
// Collecting a level's static colliders as navigation geometry.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ash {

class Node;
struct NavGeometry;

/// Which colliders shape the navigation mesh and what they mean to agents.
struct NavGatherOptions {
    uint32_t layerMask = 0xffffffffu;  ///< colliders on nodes whose layer bit is not set are left out
    uint32_t obstacleLayers = 0;       ///< colliders on these layers only block: agents never stand on them
    /// When set, also decides per collider node whether it only blocks (levels that mark ground by tag).
    std::function<bool(const Node&)> blocksOnly;
};

/// Appends to `out`, in world space, every static collider of the tree under `root` (root included): enabled,
/// not a trigger, on an active node, with no enabled rigid body on its node or above (moving things are not
/// level geometry). Works on a live level and on a template alike, so a level can be baked before it is
/// instantiated. Shapes follow the node's pose and scale the way the physics reads them; mesh triangles are
/// turned to face up, because collision meshes are double-sided while the bake reads the winding.
/// Everything else is walkable where slope, clearance and climb allow. Returns the colliders added.
size_t GatherStaticColliders(const Node& root, NavGeometry& out, const NavGatherOptions& options = {});

}  // namespace ash
