#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A crate that blows up when a damaging ability touches it (a collider tagged "DamagingAbility" entering
/// its trigger volume): it pushes the loose pieces around it, hurts every damageable within `radius`
/// (nobody is spared, the attacker included), and disappears. It explodes once; a blast that reaches another
/// crate sets it off too when its pushed piece or an ability touches it.
class ExplosiveBox : public VXBehaviour {
    ASH_COMPONENT(ExplosiveBox)

    static constexpr int MAX_BLAST_COLLIDERS = 64;
    static constexpr float PIECE_LIFETIME = 5.f;
    /// Seconds before a crate caught in another's blast goes off.
    static constexpr float CHAIN_DELAY = 0.15f;

    float damage = 30.f;
    float power = 10.f;
    float radius = 5.f;
    float upForce = 1.f;
    /// Where the explosion effect plays; the crate itself when unset.
    ash::Ref<ash::Node> fxPos;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, damage);
        ASH_FIELD(f, power);
        ASH_FIELD(f, radius);
        ASH_FIELD(f, upForce);
        ASH_FIELD(f, fxPos);
        f.Method("Explode", &ExplosiveBox::Explode);
    }

    void Explode();
    bool HasExploded() const { return _hasExploded; }

protected:
    void OnTriggerEnter(ash::Collider& other) override;

private:
    bool _hasExploded = false;
};

}  // namespace Kestrune
