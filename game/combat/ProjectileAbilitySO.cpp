/*
 * Fires a shot in two stages: UseAbility starts the animation and leaves a callback for its key
 * frame, and ShootProjectile then spawns the template, aims it, pushes it and adjusts its damage
 * handler. Target and muzzle are read only when the key frame comes, so the shot goes where the
 * target is at that moment. The asset itself keeps nothing between the two stages.
 */
#include "game/combat/ProjectileAbilitySO.h"

#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/ATargetDetector.h"
#include "game/combat/AbilityHelpers.h"
#include "game/combat/ProjectileDamageHandler.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Kestrune {

void ProjectileAbilitySO::UseAbility(Monster& caster) const {
    AbilitySteps::SetTrigger(caster, SHOOT_TRIGGER);
    // The shot leaves the body that fired it, even when another monster fires the same ability before the
    // key frame comes.
    const ash::Ref<Monster> shooter = &caster;
    AbilitySteps::OnKeyFrame(caster, [this, shooter] {
        if (Monster* body = shooter.Get()) ShootProjectile(*body);
    });
}

void ProjectileAbilitySO::ShootProjectile(Monster& caster) const {
    if (!projectile) return;
    AbilitySteps::PlaySound(caster, SoundProjectile);
    ash::Node& body = caster.GetNode();
    glm::vec3 direction = body.Forward();
    if (const ATargetDetector* detector = caster.aTargetDetector.Get())
        if (const ash::Node* target = detector->currentTarget()) {
            const glm::vec3 towards = target->Position() - body.Position();
            const float length = glm::length(towards);
            // A target at the same position gives a zero direction, which skips LookAt below and
            // leaves the shot with the body's rotation. Dividing by so small a length would give
            // NaN or a wild direction.
            direction = length > 1e-5f ? towards / length : glm::vec3(0.f);
        }
    const ash::Node* muzzle = caster.monsterFirePoint.Get();
    const glm::vec3 from = muzzle ? muzzle->Position() : body.Position();
    ash::Node* shot = body.GetScene()->Instantiate(projectile->Root(), from, body.Rotation(),
                                                   AbilitySteps::LevelContainer(caster));
    // The turn must come before the push, because the push follows the shot's own Forward.
    if (glm::dot(direction, direction) > 1e-10f) shot->LookAt(from + direction);
    if (ash::RigidBody* rb = shot->GetComponent<ash::RigidBody>())
        rb->AddForce(shot->Forward() * projectileSpeed, ash::ForceMode::Force);
    if (ProjectileDamageHandler* handler = shot->GetComponent<ProjectileDamageHandler>()) {
        handler->SetIgnored(&caster);
        // Only the spawned shot's handler is changed, so the factor does not build up from shot to
        // shot: a damage of 10 becomes 10 * 0.5 = 5.
        if (dynamic_cast<EnemyGhost*>(caster.myGhost())) handler->damage *= RIVAL_DAMAGE_FACTOR;
    }
}

void ProjectileAbilitySO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!projectile) fault("projectile", "needs a projectile template");
    else if (!projectile->Root().GetComponent<ProjectileDamageHandler>())
        fault("projectile", "the template has no ProjectileDamageHandler");
    // Infinity would pass the comparison with 0, so it is turned down separately.
    if (!std::isfinite(projectileSpeed) || !(projectileSpeed > 0.f)) fault("projectileSpeed", "must be more than 0");
}

}  // namespace Kestrune
