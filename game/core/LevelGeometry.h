#pragma once
#include "engine/nav/NavGeometry.h"

namespace ash {
class Node;
}

namespace Kestrune {

/// The static geometry of a level as the navigation bake reads it: every static collider below the level's
/// node (enabled, not a trigger, on no rigid body). Colliders tagged GROUND_TAG offer their tops as walkable
/// ground; every other one only blocks.
struct LevelGeometry {
    static constexpr const char* GROUND_TAG = "Ground";

    /// World-space triangles of `level`'s static colliders (inactive objects left out).
    static ash::NavGeometry Collect(const ash::Node& level);
};

}  // namespace Kestrune
