#pragma once
#include <cstdint>

namespace ash {

/// How a navigation mesh is baked. Lengths in metres, angles in degrees. The defaults suit an agent about
/// 0.5 m in radius and 2 m tall on arena-sized levels (up to a few hundred metres across).
struct NavBakeSettings {
    float agentRadius = 0.5f;     ///< the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;     ///< minimum free height above walkable ground
    float maxClimb = 0.4f;        ///< highest step an agent walks up or down
    float maxSlopeDegrees = 45.f; ///< steeper walkable triangles are dropped; 0 <= value < 90
    float cellSize = 0.2f;        ///< horizontal voxel size: smaller is finer and slower
    float cellHeight = 0.1f;      ///< vertical voxel size
    float minRegionArea = 1.0f;   ///< square metres; smaller isolated patches of ground are dropped
};

}  // namespace ash
