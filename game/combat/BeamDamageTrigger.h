#pragma once
#include "engine/core/Ref.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/IDamageable.h"

namespace Kestrune {

/// The damage volume at a beam's end: every physics step it hits whatever stays inside it except the
/// caster. The target's invincibility window turns this into `damage` about every 0.1 s per target.
class BeamDamageTrigger : public VXBehaviour {
    ASH_COMPONENT(BeamDamageTrigger)

    float damage = 5.f;
    ash::Ref<IDamageable> ignored;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, damage);
    }

protected:
    void OnTriggerEnter(ash::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(ash::Collider& other) override;
};

}  // namespace Kestrune
