#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/combat/IMeleeVolume.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/IDamageable.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// A contact damage volume (a monster's melee hit volume): every entity entering it while it is enabled
/// takes `damage` once per entry, except the volume's own owner when `ignoreSelf`. Optionally plays a
/// contact effect at the touched point, or a ground effect at the owning monster.
class DamageTrigger : public VXBehaviour, public IMeleeVolume {
    ASH_COMPONENT(DamageTrigger)

    float damage = 10.f;
    bool ignoreSelf = true;
    ash::Asset<ash::Template> fxOnContact;
    /// Degrees; rotation of the ground effect.
    glm::vec3 fxRotation{0.f};
    float fxSize = 1.f;
    /// Plays the effect at the owning monster (plus `offset` in its axes) on any entry, instead of at the
    /// contact point on a hit.
    bool isGroundFx = false;
    glm::vec3 offset{0.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, damage);
        ASH_FIELD(f, ignoreSelf);
        ASH_FIELD(f, fxOnContact);
        ASH_FIELD(f, fxRotation);
        ASH_FIELD(f, fxSize);
        ASH_FIELD(f, isGroundFx);
        ASH_FIELD(f, offset);
    }

    void WeakenBy(float divisor) override { damage /= divisor; }

protected:
    void OnEnable() override;
    void OnTriggerEnter(ash::Collider& other) override;

private:
    ash::Ref<IDamageable> _ignored;
};

}  // namespace Kestrune
