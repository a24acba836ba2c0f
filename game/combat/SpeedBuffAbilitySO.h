#pragma once
#include "game/combat/ATimedBuffSO.h"

#include <string>

namespace Kestrune {

/// A sprint: the caster's movement speed is multiplied by `boostMultiplier` for the active period, its jet
/// effects on until the cooldown begins.
class SpeedBuffAbilitySO : public ATimedBuffSO {
public:
    static constexpr std::string_view kAssetType = "SpeedBuffAbilitySO";
    ASH_REFLECT_RECORD(SpeedBuffAbilitySO)

    float boostMultiplier = 1.8f;
    std::string prefabSound;

    template <class F>
    static void Reflect(F& f) {
        ATimedBuffSO::Reflect(f);
        ASH_FIELD(f, boostMultiplier);
        ASH_FIELD(f, prefabSound);
    }

    void Validate(const AbilityFault& fault) const override;

protected:
    void Begin(Monster& caster) const override;
    void End(Monster& caster) const override;
};

}  // namespace Kestrune
