#pragma once
#include "engine/core/Event.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/IDamageable.h"

namespace Kestrune {

/// Hit points shared by ghosts, monsters and the boss: a full value (`baseHps`), the current value, a short
/// invincibility window after every accepted hit, and two events: `onDamageTaken` for a survived hit (with
/// the amount) and `onKilled` for a death. The base only raises the death; what a death does belongs to the
/// entity and its listeners.
class ADamageable : public VXBehaviour, public IDamageable {
    ASH_ABSTRACT_COMPONENT(ADamageable)
public:
    /// Seconds after an accepted hit during which further hits are ignored.
    static constexpr float INVINCIBILITY_TIME = 0.1f;

    /// Full hit points, authored per entity; the cap of ordinary healing.
    float baseHps = 100.f;

    ADamageable() = default;
    /// Clones start with fresh events and no invincibility.
    ADamageable(const ADamageable& other) : VXBehaviour(other), IDamageable(other), baseHps(other.baseHps) {}

    float hps() const override { return _hps; }
    void SetHps(float value) override { _hps = value; }
    bool IsInvincible() const { return _invincibilityTimer > 0.f; }
    bool isAlive() const { return _hps > 0.f; }
    /// Remaining invincibility, in seconds of game time.
    float InvincibilityLeft() const { return _invincibilityTimer; }

    void TakeDamage(float damage) override;
    /// Adds hit points to a living entity, capped at `baseHps` unless `allowOverHeal`. No event.
    virtual void Heal(float healAmount, bool allowOverHeal);
    /// Raises onKilled, also on an entity already dead (a kill volume): listeners tolerate a second death.
    void Kill() override;
    /// Starts an invincibility window; without `overrideCurrent` a longer running window is kept.
    void SetInvincible(float duration, bool overrideCurrent);

    ash::Event<float>& onDamageTaken() { return _onDamageTaken; }
    ash::Event<>& onKilled() { return _onKilled; }

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, baseHps);
    }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// The hit itself, once the invincibility and death tests passed: the killing hit calls Kill() and does
    /// not raise onDamageTaken.
    virtual void _TakeDamage(float damage);

private:
    float _hps = 0.f;
    float _invincibilityTimer = 0.f;
    ash::Event<float> _onDamageTaken;
    ash::Event<> _onKilled;
};

}  // namespace Kestrune
