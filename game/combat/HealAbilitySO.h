#pragma once
#include "game/combat/AnAbilitySO.h"

namespace Kestrune {

/// Heals the caster by `healAmount` (never above its full hit points): at once, or at the key frame of the
/// heal animation when one is named.
class HealAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "HealAbilitySO";
    ASH_REFLECT_RECORD(HealAbilitySO)

    std::string healAnimationTrigger;
    float healAmount = 50.f;
    std::string sound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, healAnimationTrigger);
        ASH_FIELD(f, healAmount);
        ASH_FIELD(f, sound);
    }

    void UseAbility(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
};

}  // namespace Kestrune
