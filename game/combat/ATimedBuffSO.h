#pragma once
#include "engine/core/Ref.h"
#include "game/combat/AnAbilitySO.h"
#include "game/entities/Monster.h"

namespace Kestrune {

/// An ability that changes its caster for the active period and undoes the change when the cooldown
/// begins. The caster is remembered between the two (on the shared asset, as every ability's latest use
/// is); a caster destroyed meanwhile is simply not restored.
class ATimedBuffSO : public AnAbilitySO {
public:
    void UseAbility(Monster& caster) const final {
        _caster = &caster;
        Begin(caster);
    }
    void OnEnterCooldown() const final {
        if (Monster* caster = _caster.Get()) End(*caster);
    }
    bool NeedsActiveTime() const final { return true; }

protected:
    virtual void Begin(Monster& caster) const = 0;
    virtual void End(Monster& caster) const = 0;

private:
    mutable ash::Ref<Monster> _caster;
};

}  // namespace Kestrune
