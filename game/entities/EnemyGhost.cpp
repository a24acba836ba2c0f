/*
 * Weakens each monster a rival enters, and turns the rival's death into a shake, an explosion and
 * two shared announcements besides its own event.
 */
#include "game/entities/EnemyGhost.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/IMeleeVolume.h"
#include "game/core/Cam.h"
#include "game/core/Game.h"
#include "game/entities/VfxManager.h"

namespace Kestrune {

void EnemyGhost::PossessMonster(Monster& monster) {
    // This raises onMonsterPossessed, so its listeners still see the monster before the cuts
    // below.
    AGhost::PossessMonster(monster);
    monster.SetOutlineColor();
    monster.baseHps *= HPS_FACTOR;
    // The healing cap drops with the current value: a monster of 100 gets 75 for both, and
    // ordinary healing cannot regain the rest.
    monster.SetHps(monster.baseHps);
    monster.UpdateBar();
    if (IMeleeVolume* melee = monster.GetNode().FindInSubtree<IMeleeVolume>(true)) melee->WeakenBy(MELEE_DIVISOR);
}

void EnemyGhost::Kill() {
    onKilled().Raise();
    if (Cam* cam = CAM().Get()) cam->CamShake(SHAKE_INTENSITY, SHAKE_TIME);
    if (Game* game = GAME().Get())
        if (VfxManager* effects = game->vfxManager.Get())
            effects->GetNPlayVfx("AiGhostExplosion", GetNode().Position(), glm::quat(1.f, 0.f, 0.f, 0.f),
                                 EXPLOSION_SIZE);
    GetScene()->Destroy(&GetNode());
    onEnemyKilled(*this).Raise(this);
    // The level hears rival deaths through the core's interface, which knows nothing of ghosts.
    onRivalKilled(*this).Raise(this);
}

}  // namespace Kestrune
