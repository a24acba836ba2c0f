#include "game/combat/DashAbility.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHelpers.h"
#include "game/core/Game.h"
#include "game/entities/Monster.h"
#include "game/entities/VfxManager.h"

#include <cmath>

namespace Kestrune {

void DashAbility::UseAbility(Monster& caster) const {
    ash::Animator* animator = caster.monsterAnimator.Get();
    if (animator && !dashAnimationTrigger.empty()) animator->SetBool(dashAnimationTrigger, true);
    AbilitySteps::PlaySound(caster, sound);
    ash::Node& body = caster.GetNode();
    if (!dashEffect.empty())
        if (Game* game = caster.GAME().Get())
            if (VfxManager* effects = game->vfxManager.Get())
                effects->GetNPlayVfx(dashEffect, body.Position(), body.Rotation(), 1.f);
    const glm::vec3 target = body.Position() + body.Forward() * dashLength;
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
