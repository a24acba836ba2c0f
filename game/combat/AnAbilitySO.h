#pragma once
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"

#include <functional>
#include <string>
#include <string_view>

namespace Kestrune {

class Monster;

/// Reports one authoring mistake of an ability file: the field's name and what is wrong with it.
using AbilityFault = std::function<void(std::string_view field, std::string_view message)>;

/// One ability design, authored as a data file and shared by every slot that names it. The slot owns the
/// timing (ready, active, cooldown); the asset owns the effect. The authored values never change at run
/// time; what a concrete ability remembers between a use and the end of its effect (a spawned beam or
/// shield, the colliders a phase switched off) is kept for each caster (`PerCaster`), since one asset
/// serves every monster that carries it.
class AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "AnAbilitySO";
    ASH_REFLECT_RECORD(AnAbilitySO)

    virtual ~AnAbilitySO() = default;

    /// The concrete ability the file describes ("Projectile", "Beam"...).
    std::string kind;
    /// Seconds of cooldown after the use (or after the active period).
    float cooldownTime = 1.f;
    /// Seconds the effect runs; 0 for instant abilities.
    float activeTime = 0.f;
    /// Distance at which an AI considers a target reachable with this ability; the slot ignores it.
    float range = 5.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, kind);
        ASH_FIELD(f, cooldownTime);
        ASH_FIELD(f, activeTime);
        ASH_FIELD(f, range);
    }

    /// Starts the effect on `caster`.
    virtual void UseAbility(Monster& caster) const { (void)caster; }
    /// The slot of `caster` has just entered its cooldown: effects with a duration end here.
    virtual void OnEnterCooldown(Monster& caster) const { (void)caster; }
    /// The slot of `caster` has just become ready again.
    virtual void OnAbilityReady(Monster& caster) const { (void)caster; }

    /// Checks the authored values; every problem goes to `fault`. The base checks the timings.
    virtual void Validate(const AbilityFault& fault) const;
    /// Whether the ability needs a positive active time to end its effect properly.
    virtual bool NeedsActiveTime() const { return false; }
};

}  // namespace Kestrune
