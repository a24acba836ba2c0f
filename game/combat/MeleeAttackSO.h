#pragma once
#include "game/combat/AnAbilitySO.h"

namespace Kestrune {

/// A melee strike: sets the attack animation trigger and opens the monster's melee hit volume (its
/// DamageTrigger) for the swing, so everything the swing enters is hit once per entry.
class MeleeAttackSO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "MeleeAttackSO";
    ASH_REFLECT_RECORD(MeleeAttackSO)

    std::string meleeAttackAnimationTrigger = "Attack";
    /// Seconds from the request to the moment the volume opens (the swing's wind-up).
    float hitDelay = 0.15f;
    /// Seconds the volume stays open.
    float hitWindow = 0.25f;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, meleeAttackAnimationTrigger);
        ASH_FIELD(f, hitDelay);
        ASH_FIELD(f, hitWindow);
    }

    void UseAbility(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
};

}  // namespace Kestrune
