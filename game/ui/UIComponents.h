#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Lets templates name the in-play screen, its panel and buttons, the hit-point bar trail, the tutorial
/// hand, the distance arrow, the button pulse and the monster panel looks (HubSO).
void RegisterUiTypes(ash::Resources& resources);

}  // namespace Kestrune
