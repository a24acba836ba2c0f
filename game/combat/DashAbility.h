#pragma once
#include "game/combat/AnAbilitySO.h"

namespace Kestrune {

/// A lunge: the body travels `dashLength` along its facing in `dashDuration`, with an animation flag on
/// until the lunge ends.
class DashAbility : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "DashAbility";
    ASH_REFLECT_RECORD(DashAbility)

    float dashLength = 6.f;
    float dashDuration = 0.25f;
    /// Boolean animation parameter held during the lunge (may be empty).
    std::string dashAnimationTrigger = "RunFast";
    /// Effect spawned at the start of the lunge (may be empty).
    std::string dashEffect;
    std::string sound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, dashLength);
        ASH_FIELD(f, dashDuration);
        ASH_FIELD(f, dashAnimationTrigger);
        ASH_FIELD(f, dashEffect);
        ASH_FIELD(f, sound);
    }

    void UseAbility(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
};

}  // namespace Kestrune
