/*
 * Searches the scene's roots for the game's services and attaches that search to the scene's
 * context as a function pointer. Installing it looks nothing up; the search runs when the context
 * calls it.
 */
#include "game/core/GameServices.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"

namespace Kestrune {
namespace {

void DiscoverGameServices(ash::Scene& scene, GameServices& services) {
    // A lookup that finds nothing leaves its service unset, so the next creation scans again.
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        // Roots are visited in order and a service already set is not searched for again, so the
        // first match wins and a repeated scan fills only the gaps. The loop ends early once
        // IsInit() holds.
        const ash::Node& root = *scene.Root(i);
        if (services.game == nullptr) services.game = root.FindInSubtree<Game>(true);
        if (services.dataManager == nullptr) services.dataManager = root.FindInSubtree<DataManager>(true);
        if (services.resourcesManager == nullptr)
            services.resourcesManager = root.FindInSubtree<ResourcesManager>(true);
        if (services.player == nullptr) services.player = root.FindInSubtree<Player>(true);
        if (services.cam == nullptr) services.cam = root.FindInSubtree<Cam>(true);
        if (services.IsInit()) return;
    }
}

}  // namespace

GameContext& InstallGameContext(ash::Scene& scene) {
    GameContext& context = GameContext::Of(scene);
    context.discoverServices = &DiscoverGameServices;
    return context;
}

}  // namespace Kestrune
