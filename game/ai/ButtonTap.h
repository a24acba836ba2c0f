#pragma once
// Pressing an on-screen button the way a finger does, for the bot and for tests that drive the menus.

namespace ash {
class Button;
class Scene;
}  // namespace ash

namespace Kestrune {

/// Taps `button` at the centre of its box: a press and a release handed to the interface's pointer routing,
/// so whatever lies over it (a panel, an advert) takes the tap instead, and a hidden or disabled button
/// takes none. True when the button's click was raised.
bool TapButton(ash::Scene& scene, ash::Button& button);

}  // namespace Kestrune
