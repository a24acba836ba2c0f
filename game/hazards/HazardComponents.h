#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Lets templates name the level hazards and props (flame turrets and their flames, whirlwinds, lifts,
/// collapsing walls, parachutes and air drops, spinning and billboard props) and the testing tools.
void RegisterHazardTypes(ash::Resources& resources);

}  // namespace Kestrune
