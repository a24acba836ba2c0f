#pragma once
#include "engine/nav/NavGeometry.h"

namespace ash {
class Node;
}

namespace Kestrune {

/// The static geometry of a level as the navigation bake reads it: every enabled box collider below the
/// level's node that is not a trigger and belongs to no rigid body. Boxes tagged GROUND_TAG offer their tops
/// as walkable ground; every other box only blocks.
struct LevelGeometry {
    static constexpr const char* GROUND_TAG = "Ground";

    /// World-space triangles of `level`'s static boxes (inactive objects left out).
    static ash::NavGeometry Collect(const ash::Node& level);
};

}  // namespace Kestrune
