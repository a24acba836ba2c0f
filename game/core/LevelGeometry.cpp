/*
 * Gathers a level's static colliders for the navigation bake, treating each node without the
 * ground tag as an obstacle only.
 */
#include "game/core/LevelGeometry.h"

#include "engine/nav/NavGather.h"
#include "engine/scene/Node.h"

namespace Kestrune {

ash::NavGeometry LevelGeometry::Collect(const ash::Node& level) {
    ash::NavGeometry geometry;
    ash::NavGatherOptions options;
    options.blocksOnly = [](const ash::Node& node) { return !node.HasTag(GROUND_TAG); };
    ash::GatherStaticColliders(level, geometry, options);
    return geometry;
}

}  // namespace Kestrune
