#pragma once

namespace ash {
class Input;
}

namespace Kestrune::App {

/// The game's named actions on keys, mouse buttons and the gamepad; the same for people and the bot.
void BindGameActions(ash::Input& input);

}  // namespace Kestrune::App
