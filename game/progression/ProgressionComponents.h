#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Lets templates name the coin wallet, its counters, the win's coin payout and its rewards file, the chest
/// room (manager, chests, their buttons, the rewards), the bonuses, the rank, challenge and skin components, and
/// loads their authored tables.
void RegisterProgressionTypes(ash::Resources& resources);

}  // namespace Kestrune
