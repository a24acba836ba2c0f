#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/resources/Template.h"
#include "game/combat/AnAbilitySO.h"
#include "game/combat/PerCaster.h"

#include <string>

namespace Kestrune {

/// A bubble around the caster that makes it invincible for the active period. While the caster's bubble
/// still exists, a new use by it gives nothing (the slot still runs its timings).
class ShieldAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "ShieldAbilitySO";
    ASH_REFLECT_RECORD(ShieldAbilitySO)

    static constexpr float GROW_TIME = 0.25f;

    float shieldSize = 3.f;
    ash::Asset<ash::Template> shieldPrefab;
    std::string _prefabSound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, shieldSize);
        ASH_FIELD(f, shieldPrefab);
        ASH_FIELD(f, _prefabSound);
    }

    void UseAbility(Monster& caster) const override;
    void OnEnterCooldown(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
    bool NeedsActiveTime() const override { return true; }

    /// The bubble `caster` wears, or none.
    ash::Node* ShieldOf(const Monster& caster) const {
        const ash::Ref<ash::Node>* shield = _shields.Find(caster);
        return shield ? shield->Get() : nullptr;
    }

private:
    /// The bubble each caster wears.
    mutable PerCaster<ash::Ref<ash::Node>> _shields;
};

}  // namespace Kestrune
