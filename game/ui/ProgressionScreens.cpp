/*
 * Maps screen names to components and shows the first match in the scene. Opening works only in
 * the Home state, and false covers every failure alike: no game, wrong state, unknown name or no
 * such component.
 */
#include "game/ui/ProgressionScreens.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "game/core/Game.h"
#include "game/progression/MenuAchievement.h"
#include "game/progression/RankXp.h"
#include "game/ui/MenuSkins.h"

namespace Kestrune {
namespace {

// Searches root by root in scene order, so the first root that holds a T decides the result.
template <class T>
T* FindInScene(ash::Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (T* found = scene.Root(i)->FindInSubtree<T>(true)) return found;
    return nullptr;
}

}  // namespace

// These names must match the branches of OpenProgressionScreen; a name added only here would pass
// this test but open nothing.
bool IsProgressionScreen(const std::string& name) { return name == "achievements" || name == "skins" || name == "rank"; }

bool OpenProgressionScreen(ash::Scene& scene, const std::string& name) {
    const GameContext* context = GameContext::Find(&scene);
    const Game* game = context ? context->services.game.Get() : nullptr;
    if (!game || game->state() != Game::States::Home) return false;
    if (name == "achievements")
        if (MenuAchievement* menu = FindInScene<MenuAchievement>(scene)) {
            menu->Display();
            return true;
        }
    if (name == "skins")
        if (MenuSkins* menu = FindInScene<MenuSkins>(scene)) {
            menu->Display();
            return true;
        }
    if (name == "rank")
        if (RankXp* panel = FindInScene<RankXp>(scene)) {
            // The panel shows inside whatever holds it; every holder up to the scene's root is shown with it.
            for (ash::Node* n = &panel->GetNode(); n; n = n->Parent()) n->SetActive(true);
            return true;
        }
    return false;
}

}  // namespace Kestrune
