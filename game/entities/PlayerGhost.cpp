/*
 * Runs the player's ghost from free flight to possession, evolution and death. While it is free,
 * each frame offers the detector's target for possession and each physics step holds or lowers its
 * height; the cameras follow the ghost until PossessMonster hands them to the monster. Evolution
 * is asynchronous twice over: RequestEvolve waits for the video, and Evolve waits again before the
 * ghost enters the new body. What those waits refer to is therefore held by reference and looked
 * up again.
 */
#include "game/entities/PlayerGhost.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/Game.h"
#include "game/entities/GhostHover.h"
#include "game/entities/MultiplayerInfo.h"
#include "game/entities/VfxManager.h"
#include "game/progression/MonsterManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {
namespace {

void FollowWithCamera(Cam* cam, ash::Node& node) {
    if (!cam) return;
    cam->VCamFollow(&node);
    cam->VCamLookAt(&node);
    cam->VCamBossFollow(&node);
}

}  // namespace

void PlayerGhost::OnEnable() { FollowWithCamera(CAM().Get(), GetNode()); }

void PlayerGhost::OnStart() {
    AGhost::OnStart();
    _playerMultiInfo.pseudo = OWN_PSEUDO;
    if (MultiplayerInfo* info = MultiplayerInfo::Instance(*this).Get()) _playerMultiInfo.flag = info->GetPlayerFlag();
    if (PlayerMulti* tag = playerMulti.Get()) tag->Show(_playerMultiInfo);
}

void PlayerGhost::OnUpdate() {
    // Names ADamageable directly, so an update defined in AGhost would not run for the player.
    ADamageable::OnUpdate();
    if (ATargetDetector* detector = aTargetDetector.Get()) TryPossessMonster(detector->currentTarget());
}

void PlayerGhost::OnFixedUpdate() {
    // Only in play, when bodies move: out of play a settling stops where it is. Over a gap it keeps its
    // height, for the player steers it across.
    const Game* game = GAME().Get();
    // Settle is reached only in play, and each way of failing leads to KeepHeight, which removes
    // downward speed but leaves upward speed alone.
    if (!game || game->state() != Game::States::Playing || !GhostHover::Settle(GetNode()))
        GhostHover::KeepHeight(GetNode());
}

void PlayerGhost::PossessMonster(Monster& monster) {
    AGhost::PossessMonster(monster);
    FollowWithCamera(CAM().Get(), monster.GetNode());
    if (Cam* cam = CAM().Get()) cam->SetVcamBossLookAt();
    // The raised base is also given as current hit points, so the monster starts full: a base of
    // 100 becomes 150 of 150. The bar is refreshed last because it shows both values.
    monster.baseHps *= HPS_FACTOR;
    monster.SetHps(monster.baseHps);
    monster.UpdateBar();
}

void PlayerGhost::Kill() {
    onKilled().Raise();
    // The position is copied before the node is destroyed, since the explosion still needs it.
    const glm::vec3 at = GetNode().Position();
    GetScene()->Destroy(&GetNode());
    if (Game* game = GAME().Get())
        if (VfxManager* effects = game->vfxManager.Get())
            effects->GetNPlayVfx("PlayerGhostExplosion", at, glm::quat(1.f, 0.f, 0.f, 0.f), EXPLOSION_SIZE);
}

void PlayerGhost::RequestEvolve() {
    GameUtils::VXManager* vx = VXMANAGER().Get();
    GameUtils::AdsManager* ads = vx ? vx->adsManager().Get() : nullptr;
    if (!ads) return;
    // The ghost may be gone by the time the video ends, so the callback holds a reference and
    // checks it.
    ash::Ref<PlayerGhost> self = this;
    ads->ShowRewarded([self](bool success) {
        PlayerGhost* ghost = self.Get();
        if (!success || !ghost) return;
        // The monster is read when the video ends, not when it was requested, so the reward goes
        // to the body held at that moment.
        Monster* monster = ghost->currentMonster();
        if (!monster) return;
        if (MonsterManager* roster = MonsterManager::Instance(*ghost).Get()) roster->SetMonsterLevel(monster->ID, 1);
        ghost->Evolve();
    });
}

void PlayerGhost::Evolve() {
    Monster* monster = currentMonster();
    if (!monster) return;
    // Checked before anything is spawned or left, so without an evolved form the ghost stays in
    // its current monster.
    if (!monster->evolvedMonsterPrefab) {
        ASH_LOG_ERROR("game", "{}", EVOLVE_NOT_SETUP);
        return;
    }
    Game* game = GAME().Get();
    ash::Node* level = game && game->map() ? &game->map()->GetNode() : nullptr;
    // The old monster's place and rotation are used before ExitMonster; the new body appears 1 m
    // higher.
    const glm::vec3 at = monster->GetNode().Position() + glm::vec3(0.f, EVOLVE_HEIGHT, 0.f);
    ash::Node* evolved =
        GetScene()->Instantiate(monster->evolvedMonsterPrefab->Root(), at, monster->GetNode().Rotation(), level);
    ExitMonster();
    if (_fxEvolve) {
        const ash::Node& fx = _fxEvolve->Root();
        GetScene()->Instantiate(fx, at, fx.LocalRotation(), level);
    }
    // The new body could be destroyed during the half-second delay, so the callback keeps a
    // reference and not a raw pointer.
    ash::Ref<ash::Node> target = evolved;
    InvokeCallback(EVOLVE_POSSESS_DELAY, [this, target] { TryPossessMonster(target.Get()); });
}

}  // namespace Kestrune
