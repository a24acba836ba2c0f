#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/IDamageable.h"

namespace Kestrune {

/// Turns a projectile's hit into damage: the entity hit directly, and for an explosive shot everything
/// within `radius` of the hit point (each entity once per collider; its invincibility window makes only the
/// first count), pushing the loose pieces there and setting off the crates. The shooter (`ignored`) is never
/// hurt. A "Destructible" object that is hit is removed.
class ProjectileDamageHandler : public VXBehaviour {
    ASH_COMPONENT(ProjectileDamageHandler)

    /// Colliders an explosion looks at; more in range are left out (the oldest are kept).
    static constexpr int MAX_BLAST_COLLIDERS = 64;
    static constexpr float PIECE_LIFETIME = 5.f;

    float damage = 10.f;
    bool isExplosive = false;
    float power = 10.f;
    float radius = 5.f;
    float upForce = 1.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, damage);
        ASH_FIELD(f, isExplosive);
        ASH_FIELD(f, power);
        ASH_FIELD(f, radius);
        ASH_FIELD(f, upForce);
    }

    /// The shooter, set by the ability when the shot is fired.
    IDamageable* ignored() const { return _ignored.Get(); }
    void SetIgnored(IDamageable* value) { _ignored = value; }

    void TryApplyDamage(const ash::RaycastHit& hit);

protected:
    void OnStart() override;

private:
    ash::Ref<IDamageable> _ignored;
};

}  // namespace Kestrune
