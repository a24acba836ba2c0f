#pragma once
#include <string>

namespace ash {
class Scene;
}

namespace Kestrune {

/// Names of the progression screens that can be opened from outside the menus (the command line, the
/// home menu's buttons): "achievements", "skins" and "rank" (the rank panel on its own).
bool IsProgressionScreen(const std::string& name);

/// Opens the named screen of `scene` on the home screen; false when the scene has no such screen or the
/// game is not at home yet.
bool OpenProgressionScreen(ash::Scene& scene, const std::string& name);

}  // namespace Kestrune
