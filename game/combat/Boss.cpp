/*
 * Drives a boss from its start to its death. OnStart checks the authored values and clears
 * _canShoot or _canTurn for bad ones, and the later steps read these flags. OnUpdate follows the
 * player's body and times the shots, while OnFixedUpdate does the turning. Fire starts the
 * animation and leaves ShootProjectile to its key frame, or calls it directly when there is no
 * relay. Hits come in through _TakeDamage, and Kill plays out the death once.
 */
#include "game/combat/Boss.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/Game.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/entities/AnimationTrigger.h"
#include "game/entities/EntitySounds.h"
#include "game/entities/MvtController.h"
#include "game/entities/VfxManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Kestrune {
namespace {

/// Below this squared length a flat direction has no heading.
constexpr float DEGENERATE_SQUARED = 1e-8f;

// The walk starts at the node itself, so the level's own node counts as inside.
bool InLevel(const ash::Node& node, const ash::Node& level) {
    for (const ash::Node* n = &node; n; n = n->Parent())
        if (n == &level) return true;
    return false;
}

}  // namespace

void Boss::OnStart() {
    _rb = GetNode().GetComponent<ash::RigidBody>();
    Validate();
    if (HpBar* bar = hpBar.Get()) bar->UpdateBar(baseHps, hps());
}

void Boss::Fault(std::string_view field, std::string_view message) {
    // The boss is a part of the level file that placed it; name both, so a designer finds the value.
    std::string file = "scene";
    // The name stays "scene" unless the boss sits under the current map's node and the catalogue
    // has a last map.
    if (const Game* game = GAME().Get())
        if (const Map* map = game->map().Get(); map && InLevel(GetNode(), map->GetNode()))
            if (const ResourcesManager* catalogue = RESOURCESMANAGER().Get(); catalogue && catalogue->mapLast())
                file = catalogue->mapLast()->Path() + ".json";
    ASH_LOG_ERROR("game", "{}: {}: Boss.{}: {}; the boss does not shoot", file, GetNode().Name(), field, message);
    // Any fault ends the shooting, even one about turning, but the checks go on, so one start
    // reports them all.
    _canShoot = false;
}

void Boss::Validate() {
    if (!std::isfinite(fireRate) || !(fireRate > 0.f)) Fault("fireRate", "must be more than 0 seconds");
    if (!std::isfinite(SPEED_ROTATION) || SPEED_ROTATION < 0.f) {
        Fault("SPEED_ROTATION", "must be 0 or more degrees per step");
        _canTurn = false;
    }
    if (!std::isfinite(projectileSpeed) || projectileSpeed < 0.f) Fault("projectileSpeed", "must be 0 or more");
    if (!projectile)
        Fault("projectile", "needs a projectile template");
    else if (!projectile->Root().GetComponent<ash::RigidBody>())
        Fault("projectile", "the template has no RigidBody to launch");
    // A boss without an animator passes, since Fire then shoots at once.
    if (const ash::Animator* animator = bossAnimator.Get(); animator && !animator->HasParameter(SHOOT_TRIGGER))
        Fault("bossAnimator", "its controller has no \"Shoot\" trigger, so no shot would ever leave");
    // Repaired without a report: a NaN or infinite timer would never count down to 0.
    if (!std::isfinite(cdShoot)) cdShoot = 0.f;
}

void Boss::OnUpdate() {
    ADamageable::OnUpdate();
    if (const Player* player = PLAYER().Get())
        if (MvtController* body = player->inputController()) target = &body->GetNode();
    const Game* game = GAME().Get();
    // Outside play the shot timer stands still, while the target above is still followed.
    if (!game || game->state() != Game::States::Playing) return;
    if (isAlive() && cdShoot <= 0.f) {
        // The shooting frame takes nothing off the timer: with a fireRate of 2 and frames of 0.5
        // s, four more updates bring it to 0 and the fifth shoots.
        cdShoot = fireRate;
        if (_canShoot) Fire(bossAnimator.Get());
    } else {
        cdShoot -= GetTime().Delta();
    }
}

void Boss::OnFixedUpdate() {
    if (target && isAlive()) SteerRotation();
}

void Boss::SteerRotation() {
    const ash::Node* aim = target.Get();
    if (!aim || !_canTurn) return;
    glm::vec3 flat = aim->Position() - GetNode().Position();
    // Dropping the height keeps the boss upright. A target straight above or below then leaves no
    // heading, and the boss keeps its rotation.
    flat.y = 0.f;
    if (glm::dot(flat, flat) < DEGENERATE_SQUARED) return;
    if (ash::RigidBody* rb = _rb.Get()) {
        rb->MoveRotation(MvtController::TurnTowards(rb->Rotation(), flat, SPEED_ROTATION));
        return;
    }
    GetNode().SetRotation(MvtController::TurnTowards(GetNode().Rotation(), flat, SPEED_ROTATION));
}

void Boss::Fire(ash::Animator* animator) {
    AnimationTrigger* relay = animator ? animator->GetNode().GetComponent<AnimationTrigger>() : nullptr;
    if (animator) animator->SetTrigger(SHOOT_TRIGGER);
    if (!relay) {
        ShootProjectile();
        return;
    }
    // The key frame may come after the boss is gone, so the listener holds a reference and tests
    // it. A boss that dies during the gesture releases no shot.
    ash::Ref<Boss> self = this;
    relay->ListenOnly([self] {
        if (Boss* boss = self.Get(); boss && boss->isAlive()) boss->ShootProjectile();
    });
}

void Boss::ShootProjectile() {
    if (!projectile) return;
    if (!SoundProjectile.empty()) PlayEntitySound(*this, SoundProjectile, 1.f, 0.9f, 1.1f);
    // Without a fire point the shot leaves from the boss's own node, along its forward axis.
    const ash::Node& muzzle = firePoint ? *firePoint.Get() : GetNode();
    ash::Node* parent = nullptr;
    if (Game* game = GAME().Get()) parent = game->trash.Get();
    ash::Node* shot = GetScene()->Instantiate(projectile->Root(), muzzle.Position(), muzzle.Rotation(), parent);
    if (!shot) return;
    ++_shotsFired;
    if (ash::RigidBody* rb = shot->GetComponent<ash::RigidBody>())
        rb->AddForce(shot->Forward() * projectileSpeed, ash::ForceMode::Force);
}

void Boss::_TakeDamage(float damage) {
    // The base call comes first, so the bar below shows the hit points left after the hit.
    ADamageable::_TakeDamage(damage);
    PlayEntitySound(*this, "Punch" + std::to_string(GetRandom().Range(1, 4)), 1.f, 0.8f, 1.2f);
    if (ComeToLife* look = comeToLife.Get()) look->BlinkDamage();
    if (HpBar* bar = hpBar.Get()) bar->UpdateBar(baseHps, hps());
}

void Boss::Kill() {
    onKilled().Raise();
    // A kill volume may kill a corpse again: the event is raised, the rest happened once.
    if (_dead) return;
    // Set before the effects, so a Kill that comes in while they run stops at the check above.
    _dead = true;
    if (Cam* cam = CAM().Get()) cam->CamShake(SHAKE_INTENSITY, SHAKE_TIME);
    Game* game = GAME().Get();
    if (game)
        if (VfxManager* effects = game->vfxManager.Get())
            effects->GetNPlayVfx("AiGhostExplosion", GetNode().Position(), glm::quat(1.f, 0.f, 0.f, 0.f),
                                 EXPLOSION_SIZE);
    // The game was looked up earlier, so the Win call below needs no lookup through the destroyed
    // node.
    GetScene()->Destroy(&GetNode());
    // The level is won only while it is played: a shot still in flight after the player's death must not
    // turn the loss into a win.
    if (game) game->Win();
}

float Boss::BodyRadius() const {
    // The first solid collider on the boss's own node decides; triggers are skipped and children
    // are not searched. Extents of 1.5, 3 and 2 give 2, as the height does not count, and no solid
    // collider gives 0.
    for (size_t i = 0; i < GetNode().ComponentCount(); ++i)
        if (const auto* collider = dynamic_cast<const ash::Collider*>(GetNode().ComponentAt(i));
            collider && !collider->IsTrigger()) {
            const glm::vec3 extents = collider->Bounds().Extents();
            return std::max(extents.x, extents.z);
        }
    return 0.f;
}

}  // namespace Kestrune
