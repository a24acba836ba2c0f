#pragma once
#include "engine/core/Ref.h"
#include "game/combat/AnAbilitySO.h"
#include "game/entities/Monster.h"

#include <string>

namespace Kestrune {

/// A sprint: the caster's movement speed is multiplied by `boostMultiplier` for the active period, its jet
/// effects on until the cooldown begins.
class SpeedBuffAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "SpeedBuffAbilitySO";
    ASH_REFLECT_RECORD(SpeedBuffAbilitySO)

    float boostMultiplier = 1.8f;
    std::string prefabSound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, boostMultiplier);
        ASH_FIELD(f, prefabSound);
    }

    void UseAbility(Monster& caster) const override;
    void OnEnterCooldown() const override;
    void Validate(const AbilityFault& fault) const override;
    bool NeedsActiveTime() const override { return true; }

private:
    mutable ash::Ref<Monster> _caster;
};

}  // namespace Kestrune
