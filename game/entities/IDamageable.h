#pragma once
#include "game/core/IKillable.h"

namespace Kestrune {

/// What every damage source knows of its target: hit points, a hit and an outright kill. Sources find it
/// among the ancestors of the collider they touched and know nothing of the entity behind it.
class IDamageable : public IKillable {
public:
    virtual float hps() const = 0;
    virtual void SetHps(float value) = 0;
    /// Ignored while the target is invincible or already dead.
    virtual void TakeDamage(float damage) = 0;
};

}  // namespace Kestrune
