#pragma once
#include "game/combat/AnAbilitySO.h"
#include "game/entities/Monster.h"

namespace Kestrune {

/// An ability that changes its caster for the active period and undoes the change when the caster's slot
/// enters its cooldown.
class ATimedBuffSO : public AnAbilitySO {
public:
    void UseAbility(Monster& caster) const final { Begin(caster); }
    void OnEnterCooldown(Monster& caster) const final { End(caster); }
    bool NeedsActiveTime() const final { return true; }

protected:
    virtual void Begin(Monster& caster) const = 0;
    virtual void End(Monster& caster) const = 0;
};

}  // namespace Kestrune
