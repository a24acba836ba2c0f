/*
 * Heals the caster straight away, or hands the healing to an animation key frame when a trigger is
 * named.
 */
#include "game/combat/HealAbilitySO.h"

#include "game/combat/AbilityHelpers.h"
#include "game/entities/Monster.h"

#include <cmath>

namespace Kestrune {

void HealAbilitySO::UseAbility(Monster& caster) const {
    AbilitySteps::PlaySound(caster, sound);
    if (healAnimationTrigger.empty()) {
        caster.Heal(healAmount, false);
        return;
    }
    AbilitySteps::SetTrigger(caster, healAnimationTrigger);
    // The callback runs later, so it holds a Ref that turns null if the monster is gone, and its
    // own copy of the amount.
    ash::Ref<Monster> target = &caster;
    const float amount = healAmount;
    AbilitySteps::OnKeyFrame(caster, [target, amount] {
        if (Monster* m = target.Get()) m->Heal(amount, false);
    });
}

void HealAbilitySO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!std::isfinite(healAmount) || healAmount < 0.f) fault("healAmount", "must be 0 or more hit points");
}

}  // namespace Kestrune
