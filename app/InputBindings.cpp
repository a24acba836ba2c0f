/*
 * Ties the game's action names to physical inputs, with one Bind call per key or button, so an
 * action has several alternatives. Both the window run and the bot's run call this right after
 * adding the input system and before starting the session.
 */
#include "app/InputBindings.h"

#include "engine/input/Input.h"

namespace Kestrune::App {

void BindGameActions(ash::Input& input) {
    input.Bind("Ability1", ash::Binding::Of(ash::Key::J));
    input.Bind("Ability1", ash::Binding::Of(ash::MouseButton::Right));
    input.Bind("Ability1", ash::Binding::Of(ash::GamepadButton::A));
    input.Bind("Ability2", ash::Binding::Of(ash::Key::K));
    input.Bind("Ability2", ash::Binding::Of(ash::MouseButton::Middle));
    input.Bind("Ability2", ash::Binding::Of(ash::GamepadButton::B));
    input.Bind("ZoomIn", ash::Binding::Of(ash::Key::Q));
    input.Bind("ZoomIn", ash::Binding::Of(ash::GamepadButton::RightShoulder));
    input.Bind("ZoomOut", ash::Binding::Of(ash::Key::E));
    input.Bind("ZoomOut", ash::Binding::Of(ash::GamepadButton::LeftShoulder));
    input.Bind("Play", ash::Binding::Of(ash::Key::Space));
    input.Bind("Play", ash::Binding::Of(ash::Key::Enter));
    input.Bind("Play", ash::Binding::Of(ash::GamepadButton::Start));
    // In a window, Back leaves a level for home and quits from home.
    input.Bind("Back", ash::Binding::Of(ash::Key::Escape));
    input.Bind("Back", ash::Binding::Of(ash::GamepadButton::Back));
    // Bound to both Ctrl keys, with no mouse or gamepad alternative.
    input.Bind("Fire1", ash::Binding::Of(ash::Key::LeftCtrl));
    input.Bind("Fire1", ash::Binding::Of(ash::Key::RightCtrl));
}

}  // namespace Kestrune::App
