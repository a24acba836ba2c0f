/*
 * Entities start full, lose points through TakeDamage and are barred from further hits while a
 * timer counts down in OnUpdate.
 */
#include "game/entities/ADamageable.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Kestrune {

void ADamageable::OnCreate() {
    VXBehaviour::OnCreate();
    // The copy constructor leaves _hps at 0, so a clone also gets its points here.
    _hps = baseHps;
}

void ADamageable::OnUpdate() {
    if (_invincibilityTimer > 0.f) _invincibilityTimer -= GetTime().Delta();
}

void ADamageable::TakeDamage(float damage) {
    if (IsInvincible() || !isAlive()) return;
    _TakeDamage(damage);
    // Also after a fatal hit: whatever else touched the body this frame must not land on the corpse.
    _invincibilityTimer = INVINCIBILITY_TIME;
}

void ADamageable::_TakeDamage(float damage) {
    _hps -= damage;
    if (_hps > 0.f)
        _onDamageTaken.Raise(damage);
    else
        Kill();
}

void ADamageable::Heal(float healAmount, bool allowOverHeal) {
    if (!isAlive()) return;
    _hps += healAmount;
    // With baseHps 100, healing 30 at 90 ends at 100, or at 120 with allowOverHeal.
    if (!allowOverHeal) _hps = std::min(_hps, baseHps);
}

void ADamageable::Kill() { _onKilled.Raise(); }

void ADamageable::SetInvincible(float duration, bool overrideCurrent) {
    _invincibilityTimer = overrideCurrent ? duration : std::max(_invincibilityTimer, duration);
}

}  // namespace Kestrune
