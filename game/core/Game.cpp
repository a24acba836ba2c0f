#include "game/core/Game.h"

#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"
#include "game/core/AMenu.h"
#include "game/core/DataManager.h"
#include "game/core/LevelGeometry.h"
#include "game/core/Map.h"
#include "game/core/ResourcesManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXManager.h"

#include <vector>

namespace Kestrune {

void Game::OnStart() {
    if (menuHome == nullptr || menuGame == nullptr || menuLose == nullptr || menuWin == nullptr)
        ASH_LOG_ERROR("game", "Game on '{}' is missing a menu reference; the screens it lacks are not shown",
                      GetNode().Name());
    if (trash == nullptr)
        ASH_LOG_ERROR("game", "Game on '{}' has no trash container; short-lived objects stay in the scene",
                      GetNode().Name());
    if (Game* game = GAME().Get()) game->SetState(States::Home);
}

void Game::SetState(States value) {
    if (value == _state) return;
    _state = value;
    // Listeners run before the work below: they see the new state, the old menus and (on Win) the level
    // number not yet advanced. One that changes the state again re-enters here first.
    _onStateChanged.Raise(value);
    switch (value) {
        case States::Home: EnterHome(); break;
        case States::Playing: EnterPlaying(); break;
        case States::Lose: EnterLose(); break;
        case States::Win: EnterWin(); break;
        case States::None: break;
    }
}

void Game::EnterHome() {
    HideAllMenus();
    Show(menuHome);
    Reset();
    if (auto* home = dynamic_cast<IHomeMenu*>(menuHome.Get())) home->DisplayBonusMenu();
}

void Game::EnterPlaying() {
    if (GameUtils::VXManager* vx = VXMANAGER().Get()) {
        const int level = DATAMANAGER() != nullptr ? DATAMANAGER()->GetLevel() : DataManager::DEFAULT_LEVEL;
        vx->OnGameStarted(level);
    }
    HideAllMenus();
    Show(menuGame);
}

void Game::EnterLose() {
    if (GameUtils::VXManager* vx = VXMANAGER().Get()) vx->OnGameFinished(false, 0.f);
    HideAllMenus();
    Show(menuLose);
    PlayEffect("Lose");
}

void Game::EnterWin() {
    if (ResourcesManager* resources = RESOURCESMANAGER().Get()) resources->SetMapLast(nullptr);
    // The publisher hears the finish before the level number moves on.
    if (GameUtils::VXManager* vx = VXMANAGER().Get()) vx->OnGameFinished(true, 0.f);
    if (DataManager* data = DATAMANAGER().Get()) {
        if (_isBossMap) data->NextBossLevel();
        data->NextLevel();
        // Progress is what a player least forgives losing: make it durable now, not only at quit.
        data->ForceSave();
    }
    HideAllMenus();
    Show(menuWin);
    PlayEffect("Win");
}

void Game::Reset() {
    ClearTrash();
    _map = nullptr;
    ResourcesManager* resources = RESOURCESMANAGER().Get();
    if (!resources) {
        ASH_LOG_ERROR("game", "no ResourcesManager in the scene: no level is built");
        return;
    }
    const ResourcesManager::MapTemplate level = resources->GetMap();
    const ash::Node* root = ResourcesManager::TemplateRoot(level);
    if (!root) {
        ASH_LOG_ERROR("game", "the level catalogue gave no level template: nothing to build");
        return;
    }
    ash::Node* instance = GetScene()->Instantiate(*root, &GetNode());
    // The level's navigation is ready before its monsters and rivals first look for a path.
    if (ash::NavSystem* nav = ash::NavSystem::Of(*GetScene()))
        nav->UseLevel(level->Path(), LevelGeometry::Collect(*instance));
    _map = instance->GetComponent<Map>();
    if (_map == nullptr) ASH_LOG_ERROR("game", "level template '{}' has no Map component", root->Name());
    if (auto* inPlay = dynamic_cast<IInPlayMenu*>(menuGame.Get())) inPlay->ResetMonsterPanel();
}

void Game::ClearTrash() {
    ash::Scene* scene = GetScene();
    if (ash::Node* container = trash.Get()) {
        // Destruction is deferred to the end of the frame, so the child list stays stable while we walk it.
        for (size_t i = 0; i < container->ChildCount(); ++i) scene->Destroy(container->Child(i));
    }
    if (Map* level = _map.Get()) scene->Destroy(&level->GetNode());
}

void Game::HideAllMenus() {
    for (const ash::Ref<AMenu>* menu : {&menuHome, &menuGame, &menuLose, &menuWin, &menuMonster})
        if (AMenu* m = menu->Get()) m->Hide();
}

void Game::Win() {
    if (GAME() != nullptr && GAME()->state() == States::Playing) GAME()->SetState(States::Win);
}

void Game::Lose() {
    if (GAME() != nullptr && GAME()->state() == States::Playing) GAME()->SetState(States::Lose);
}

void Game::Show(const ash::Ref<AMenu>& menu) {
    if (AMenu* m = menu.Get()) m->Display();
}

void Game::PlayEffect(const char* name) {
    GameUtils::VXManager* vx = VXMANAGER().Get();
    if (!vx) return;
    if (GameUtils::SoundManager* sound = vx->soundManager().Get()) sound->PlayEffect(name, 1.f, "", 0.03f);
}

}  // namespace Kestrune
