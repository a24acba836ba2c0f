#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Lets templates name the coin wallet, its counters, the win's coin payout and its rewards file.
void RegisterProgressionTypes(ash::Resources& resources);

}  // namespace Kestrune
