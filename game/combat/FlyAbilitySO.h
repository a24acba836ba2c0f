#pragma once
#include "game/combat/ATimedBuffSO.h"

#include <string>

namespace Kestrune {

/// Flight: the caster's body turns kinematic and rises by `altitude` in half a second; when the active
/// period ends it turns dynamic again and gravity brings it down.
class FlyAbilitySO : public ATimedBuffSO {
public:
    static constexpr std::string_view kAssetType = "FlyAbilitySO";
    ASH_REFLECT_RECORD(FlyAbilitySO)

    static constexpr float RISE_TIME = 0.5f;
    static constexpr float EFFECT_SIZE = 7.f;

    float altitude = 3.f;
    std::string _prefabSound;

    template <class F>
    static void Reflect(F& f) {
        ATimedBuffSO::Reflect(f);
        ASH_FIELD(f, altitude);
        ASH_FIELD(f, _prefabSound);
    }

    void Validate(const AbilityFault& fault) const override;

protected:
    void Begin(Monster& caster) const override;
    void End(Monster& caster) const override;
};

}  // namespace Kestrune
