#pragma once
#include "engine/core/Event.h"
#include "engine/scene/TypeInfo.h"
#include "game/combat/AnAbilitySO.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>

namespace Kestrune {

class Monster;

/// One of a monster's two ability slots. It decides when its ability may be used and runs the active period
/// and the cooldown, telling the asset when each phase begins. Controllers (the player's buttons and keys,
/// the AI) only call UseAbility and read the state.
class AbilityHolder : public VXBehaviour {
    ASH_COMPONENT(AbilityHolder)

    /// Numeric values are read by the interface and the AI.
    enum class AbilityState : int32_t { InCooldown = 0, Active = 1, Ready = 2 };

    ash::Asset<AnAbilitySO> ability;
    /// When set, replaces `ability` for the slot's whole life (from creation on).
    ash::Asset<AnAbilitySO> abAlternativeAbility;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, ability);
        ASH_FIELD(f, abAlternativeAbility);
    }

    AbilityHolder() = default;
    /// Clones start ready, with a fresh event.
    AbilityHolder(const AbilityHolder& other)
        : VXBehaviour(other), ability(other.ability), abAlternativeAbility(other.abAlternativeAbility) {}

    AbilityState abilityState() const { return _abilityState; }
    /// Remaining seconds; not clamped: after a phase the timer keeps the small value at or below zero it
    /// reached, and readers clamp.
    float cooldownTimer() const { return _cooldownTimer; }
    float activeTimer() const { return _activeTimer; }
    /// Raised after every accepted use.
    ash::Event<>& onAbilityUsed() { return _onAbilityUsed; }

    /// Uses the ability if the slot is ready; ignored otherwise (callers may ask every frame). A slot without
    /// an ability, or on a node without a monster, does nothing.
    void UseAbility();
    /// Changes the state and runs the asset's hook of the state entered (none for Active).
    void SetAbilityState(AbilityState state);

    /// The monster on the slot's node or above it.
    Monster* Caster() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    AbilityState _abilityState = AbilityState::Ready;
    float _cooldownTimer = 0.f;
    float _activeTimer = 0.f;
    ash::Event<> _onAbilityUsed;
};

/// The ability slot of a monster's slot node (`primaryAbility` or `secondAbility`), or nullptr.
AbilityHolder* SlotOf(const ash::Ref<ash::Node>& slotNode);

}  // namespace Kestrune
