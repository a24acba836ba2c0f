/*
 * Connects the player's input to whichever body is being steered. Each frame OnUpdate reads the
 * stick, turns it by the camera's axes and hands the direction to the current controller.
 * RespawnPlayerGhost, called by a level's map on its first frame, sets that controller, and the
 * ghost's possession events then redirect it. A change to Playing adds the selected monster to the
 * current map, and the ghost's death goes back to Game as the Lose state.
 */
#include "game/core/Player.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Map.h"
#include "game/progression/MonsterManager.h"

#include <glm/geometric.hpp>

namespace Kestrune {

void Player::OnCreate() {
    VXBehaviour::OnCreate();
    // A ghost already below the player is steered until the first respawn replaces it.
    _playerGhost = GetNode().FindInSubtree<PlayerGhost>(true);
    if (_playerGhost) _inputController = _playerGhost->mvtController;
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &Player::SpawnPlayerMonster);
}

glm::vec2 Player::ReadStick() const {
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    // The input system also gets a null stick when the interface has none; the stick is read
    // directly only when the scene has no input system.
    if (input) return input->MoveAxis(joystick.Get());
    const ash::Joystick* stick = joystick.Get();
    return stick ? stick->Direction() : glm::vec2(0.f);
}

glm::vec3 Player::SteeringDirection(glm::vec2 stick, glm::vec3 cameraForward, glm::vec3 cameraRight) {
    // Dropping y and normalising keeps a tilted camera from slowing the body: stick (0, 0.5) with
    // forward (0, -0.6, 0.8) gives (0, 0, 0.4), which becomes (0, 0, 1).
    const glm::vec3 d(cameraForward.x * stick.y + cameraRight.x * stick.x, 0.f,
                      cameraForward.z * stick.y + cameraRight.z * stick.x);
    const float length = glm::length(d);
    // The threshold avoids a division by zero when the stick is centred, or when it points along
    // an axis that is vertical.
    return length > 0.00001f ? d / length : glm::vec3(0.f);
}

void Player::OnUpdate() {
    MvtController* body = _inputController.Get();
    if (!body) return;
    // World axes stand in when there is no camera: stick up is +z, stick right is +x.
    glm::vec3 forward(0.f, 0.f, 1.f);
    glm::vec3 right(1.f, 0.f, 0.f);
    if (const Cam* cam = CAM().Get())
        if (const ash::Camera* camera = cam->vxCamera.Get()) {
            forward = camera->GetNode().Forward();
            right = camera->GetNode().Right();
        }
    // Called with a centred stick too, so the body receives a zero direction instead of keeping
    // the last one.
    body->InputMove(SteeringDirection(ReadStick(), forward, right));
}

void Player::ReleaseJoystick() {
    // The stick lets go when it is switched off; switching it back on leaves it centred.
    if (ash::Joystick* stick = joystick.Get(); stick && stick->IsEnabled()) {
        stick->SetEnabled(false);
        stick->SetEnabled(true);
    }
}

void Player::RespawnPlayerGhost(ash::Ref<ash::Node> spawnPoint) {
    // Recorded before the checks below, so both values reflect the request even when no ghost can
    // be made.
    _lastSpawnPoint = spawnPoint;
    ++_respawnCount;
    if (PlayerGhost* old = _playerGhost.Get()) GetScene()->Destroy(&old->GetNode());
    _playerGhost = nullptr;
    // Cleared together with the ghost, so after an early return below OnUpdate finds no body and
    // skips steering.
    _inputController = nullptr;
    const ash::Node* at = spawnPoint.Get();
    if (!playerGhostPrefab || !at) return;
    ash::Node* node = GetScene()->Instantiate(playerGhostPrefab->Root(), at->Position(), at->Rotation(), &GetNode());
    PlayerGhost* ghost = node->GetComponent<PlayerGhost>();
    if (!ghost) {
        ASH_LOG_ERROR("game", "the player's ghost template '{}' has no PlayerGhost", playerGhostPrefab.path);
        return;
    }
    _playerGhost = ghost;
    _inputController = ghost->mvtController;
    // The player sets Lose directly, without Game::Lose()'s Playing test: dying on a result screen loses too.
    ghost->onKilled().Subscribe(this, [this] {
        if (Game* game = GAME().Get()) game->SetState(Game::States::Lose);
    });
    ghost->onMonsterPossessed().Subscribe(this, [this](Monster* monster) { _inputController = monster->mvtController; });
    // Looks the ghost up when the monster is left, not when subscribing; if it is gone by then,
    // the controller stays as it is.
    ghost->onMonsterExited().Subscribe(this, [this](Monster*) {
        if (PlayerGhost* g = _playerGhost.Get()) _inputController = g->mvtController;
    });
}

void Player::SpawnPlayerMonster(Game::States state) {
    // Subscribed to every state change, of which only the one to Playing matters here.
    if (state != Game::States::Playing) return;
    const DataManager* store = DATAMANAGER().Get();
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    Game* game = GAME().Get();
    Map* map = game ? game->map().Get() : nullptr;
    if (!store || !roster || !map || !map->bonusSpawnPoint) return;
    const int id = store->PlayerMonsterIndex();
    const MonstersData::MonsterData* record = roster->GetMonsterData(id);
    const MonsterManager::Monster* entry = roster->GetMonster(id);
    if (!record || !entry) {
        ASH_LOG_ERROR("game", "the selected monster {} is not in the roster; the level starts without it", id);
        return;
    }
    // Level 0 takes the base form, level 1 and up the evolved one.
    const ash::Asset<ash::Template>& form = record->level < 1 ? entry->prefab : entry->evolutionPrefab;
    if (!form) {
        ASH_LOG_ERROR("game", "monster {} has no template for its {} form", id, record->level < 1 ? "base" : "evolved");
        return;
    }
    const ash::Node& spot = *map->bonusSpawnPoint;
    // Offset along the spot's own right: from (5, 0, 3) with right (1, 0, 0) the monster lands at
    // (7, 0, 3). It goes below the map's node and so belongs to the level, unlike the ghost, which
    // is placed below the player.
    GetScene()->Instantiate(form->Root(), spot.Position() + spot.Right() * START_MONSTER_OFFSET, spot.Rotation(),
                            &map->GetNode());
}

}  // namespace Kestrune
