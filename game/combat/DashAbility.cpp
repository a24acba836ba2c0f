#include "game/combat/DashAbility.h"

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHelpers.h"
#include "game/core/Game.h"
#include "game/entities/Monster.h"
#include "game/entities/VfxManager.h"

#include <algorithm>
#include <cmath>

namespace Kestrune {
namespace {

/// How far the body can lunge along `direction` before it meets the level's walls: the lunge is a tween of
/// the position, which physics would not stop, so without this it carries the body through a wall and off
/// the arena. A thinner probe at the body's centre finds the wall; the body stops with its own radius clear.
float ClearRun(ash::Node& body, glm::vec3 direction, float length) {
    ash::Scene* scene = body.GetScene();
    ash::PhysicsWorld* world = scene ? ash::PhysicsWorld::Of(*scene) : nullptr;
    const int level = ash::Layers::NameToLayer("Default");
    if (!world || level < 0 || length <= 0.f) return length;
    float radius = 0.5f;
    glm::vec3 centre(0.f, 0.5f, 0.f);
    if (const ash::SphereCollider* own = body.GetComponent<ash::SphereCollider>()) {
        radius = own->Radius();
        centre = own->Center();
    }
    const float probe = radius * 0.5f;
    ash::RaycastHit hit;
    if (!world->SphereCast(body.Position() + body.Rotation() * centre, probe, direction, length, hit, 1u << level,
                           ash::QueryTriggers::Ignore))
        return length;
    // Walkable slopes (ramps) carry the body up; only steep faces stop it.
    if (hit.normal.y > 0.7f) return length;
    return std::max(0.f, hit.distance - (radius - probe) - 0.05f);
}

}  // namespace

void DashAbility::UseAbility(Monster& caster) const {
    ash::Animator* animator = caster.monsterAnimator.Get();
    if (animator && !dashAnimationTrigger.empty()) animator->SetBool(dashAnimationTrigger, true);
    AbilitySteps::PlaySound(caster, sound);
    ash::Node& body = caster.GetNode();
    if (!dashEffect.empty())
        if (Game* game = caster.GAME().Get())
            if (VfxManager* effects = game->vfxManager.Get())
                effects->GetNPlayVfx(dashEffect, body.Position(), body.Rotation(), 1.f);
    const glm::vec3 target = body.Position() + body.Forward() * ClearRun(body, body.Forward(), dashLength);
    ash::TweenSystem* tweens = body.GetScene() ? body.GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    ash::Ref<ash::Animator> flagOwner = animator;
    const std::string flag = dashAnimationTrigger;
    auto release = [flagOwner, flag] {
        if (ash::Animator* a = flagOwner.Get(); a && !flag.empty()) a->SetBool(flag, false);
    };
    if (!tweens) {
        body.SetPosition(target);
        release();
        return;
    }
    tweens->Move(body, target, dashDuration).SetEase(ash::Ease::Linear).BindLifetime(body).OnComplete(release);
}

void DashAbility::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!std::isfinite(dashLength)) fault("dashLength", "must be a number");
    if (!std::isfinite(dashDuration) || dashDuration < 0.f) fault("dashDuration", "must be 0 or more seconds");
}

}  // namespace Kestrune
