#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "game/combat/AnAbilitySO.h"
#include "game/combat/PerCaster.h"
#include "game/combat/Beam.h"

#include <string>

namespace Kestrune {

/// A beam from the muzzle to the caster's current target for the active period; it ends with the cooldown,
/// or at once when the caster stops being possessed.
class BeamAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "BeamAbilitySO";
    ASH_REFLECT_RECORD(BeamAbilitySO)

    /// Template carrying a Beam.
    ash::Asset<ash::Template> beamPrefab;
    float size = 0.4f;
    /// Hit points per hit.
    float damage = 6.f;
    /// Looping sound while the beam is on (may be empty).
    std::string _prefabSound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, beamPrefab);
        ASH_FIELD(f, size);
        ASH_FIELD(f, damage);
        ASH_FIELD(f, _prefabSound);
    }

    void UseAbility(Monster& caster) const override;
    void OnEnterCooldown(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
    bool NeedsActiveTime() const override { return true; }

    /// The beam `caster` is firing, or none.
    Beam* BeamOf(const Monster& caster) const {
        const ash::Ref<Beam>* beam = _beams.Find(caster);
        return beam ? beam->Get() : nullptr;
    }

private:
    mutable PerCaster<ash::Ref<Beam>> _beams;
};

}  // namespace Kestrune
