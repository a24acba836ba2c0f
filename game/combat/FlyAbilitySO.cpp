/*
 * Lifts the caster for the active period and lets it drop afterwards. Begin takes the body away
 * from physics and starts a rise, and End undoes both; the ability object keeps no record of the
 * flight.
 */
#include "game/combat/FlyAbilitySO.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHelpers.h"
#include "game/core/Game.h"
#include "game/entities/Monster.h"
#include "game/entities/VfxManager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Kestrune {

void FlyAbilitySO::Begin(Monster& caster) const {
    AbilitySteps::PlaySound(caster, _prefabSound);
    ash::Node& body = caster.GetNode();
    if (Game* game = caster.GAME().Get())
        if (VfxManager* effects = game->vfxManager.Get())
            effects->GetNPlayVfx("Fly", body.Position(), VfxManager::FlatRotation(), EFFECT_SIZE);
    // While kinematic, the body is not pulled down by gravity, which would otherwise fight the
    // rise and end the hover.
    if (ash::RigidBody* rb = body.GetComponent<ash::RigidBody>()) rb->SetKinematic(true);
    glm::vec3 target = body.Position();
    target.y = body.LocalPosition().y + altitude;
    // Only the height is tweened, so the caster can still move sideways during the rise.
    if (ash::TweenSystem* tweens = body.GetScene()->GetSystem<ash::TweenSystem>())
        tweens->MoveAxes(body, target, ash::kAxisY, RISE_TIME).SetEase(ash::Ease::Linear).BindLifetime(body);
    else
        body.SetPosition(target);
}

void FlyAbilitySO::End(Monster& caster) const {
    ash::Node& body = caster.GetNode();
    // The rise stops where it is: an active period shorter than the rise drops the body from there.
    if (ash::TweenSystem* tweens = body.GetScene()->GetSystem<ash::TweenSystem>()) tweens->Kill(body);
    // Comes after the tween is stopped, or a leftover rise would keep setting the height of a body
    // that physics moves again.
    if (ash::RigidBody* rb = body.GetComponent<ash::RigidBody>()) rb->SetKinematic(false);
}

void FlyAbilitySO::Validate(const AbilityFault& fault) const {
    ATimedBuffSO::Validate(fault);
    // Zero and negative heights pass; only NaN and infinity are reported.
    if (!std::isfinite(altitude)) fault("altitude", "must be a number");
}

}  // namespace Kestrune
