#pragma once
// How a session's context finds the game's own services (game, store, resource loader, player, camera)
// below the scene's roots. The base layer cannot name those types, so the game installs the search.
#include "game/base/GameContext.h"

namespace ash {
class Scene;
}

namespace Kestrune {

/// The context of `scene` (created when missing), set up to discover the game's services. Call it before
/// the game's scene is created; a GameSession does.
GameContext& InstallGameContext(ash::Scene& scene);

}  // namespace Kestrune
