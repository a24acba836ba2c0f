#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Lets templates name the ability slots and assets, projectiles, beams, damage volumes, crates and the
/// desktop ability keys.
void RegisterCombatTypes(ash::Resources& resources);

}  // namespace Kestrune
