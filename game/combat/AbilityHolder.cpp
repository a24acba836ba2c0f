/*
 * Runs an ability slot as a state machine. An accepted UseAbility moves it from Ready to Active,
 * or straight to cooldown, and OnUpdate counts the timers until it is Ready again. The asset
 * supplies the effect and the durations, and SetAbilityState tells it when a cooldown starts or
 * ends.
 */
#include "game/combat/AbilityHolder.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/entities/Monster.h"

namespace Kestrune {

void AbilityHolder::OnCreate() {
    VXBehaviour::OnCreate();
    if (abAlternativeAbility) ability = abAlternativeAbility;
}

Monster* AbilityHolder::Caster() const { return GetNode().FindInAncestors<Monster>(true); }

void AbilityHolder::UseAbility() {
    if (_abilityState != AbilityState::Ready) return;
    const AnAbilitySO* asset = ability.Get();
    Monster* caster = Caster();
    if (!asset || !caster) return;
    asset->UseAbility(*caster);
    // With both times at 0 the slot stays Ready and can be used again at once.
    if (asset->activeTime > 0.f) {
        _abilityState = AbilityState::Active;
        _activeTimer = asset->activeTime;
    } else if (asset->cooldownTime > 0.f) {
        SetAbilityState(AbilityState::InCooldown);
        _cooldownTimer = asset->cooldownTime;
    }
    _onAbilityUsed.Raise();
}

void AbilityHolder::SetAbilityState(AbilityState state) {
    // Setting the current state again runs no hook.
    if (state == _abilityState) return;
    _abilityState = state;
    const AnAbilitySO* asset = ability.Get();
    Monster* caster = Caster();
    if (!asset || !caster) return;
    if (state == AbilityState::InCooldown) asset->OnEnterCooldown(*caster);
    else if (state == AbilityState::Ready) asset->OnAbilityReady(*caster);
}

void AbilityHolder::OnUpdate() {
    const float dt = GetTime().Delta();
    switch (_abilityState) {
        case AbilityState::Active:
            // The phase ends on the update after the timer crosses zero: 0.02 s left with frames
            // of 0.016 s gives 0.004, then -0.012, then the change.
            if (_activeTimer > 0.f) {
                _activeTimer -= dt;
            } else {
                SetAbilityState(AbilityState::InCooldown);
                _cooldownTimer = ability ? ability->cooldownTime : 0.f;
            }
            break;
        case AbilityState::InCooldown:
            if (_cooldownTimer > 0.f) _cooldownTimer -= dt;
            else SetAbilityState(AbilityState::Ready);
            break;
        case AbilityState::Ready:
            break;
    }
}

AbilityHolder* SlotOf(const ash::Ref<ash::Node>& slotNode) {
    ash::Node* node = slotNode.Get();
    return node ? node->GetComponent<AbilityHolder>() : nullptr;
}

}  // namespace Kestrune
