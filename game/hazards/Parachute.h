#pragma once
#include "engine/scene/Node.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Brings a monster down under a canopy. While it floats its fall is held at `fallSpeed` and its marker
/// (the monster's indicator) stays hidden; once the ground is within GROUND_RANGE below it, it is set down
/// on that ground, the canopy shrinks away and the marker shows: from then on it is an ordinary inanimate
/// monster waiting for a ghost.
class Parachute : public VXBehaviour {
    ASH_COMPONENT(Parachute)

    static constexpr float GROUND_RANGE = 2.f;
    static constexpr float FOLD_TIME = 0.25f;

    /// The canopy.
    ash::Ref<ash::Node> parachute;
    bool _landed = false;
    ash::Ref<ash::Node> indicator;
    /// Fastest fall under the canopy, m/s.
    float fallSpeed = 2.5f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, parachute);
        ASH_FIELD(f, _landed);
        ASH_FIELD(f, indicator);
        ASH_FIELD(f, fallSpeed);
    }

    /// Whether ground (the "Default" layer, solid colliders only) lies within `range` below the object; the
    /// height of the hit goes to `groundHeight`.
    bool GroundCheck(float range, float* groundHeight = nullptr) const;
    void ReleaseParachute(float groundHeight);
    bool HasLanded() const { return _landed; }

protected:
    void OnStart() override;
    void OnFixedUpdate() override;
};

}  // namespace Kestrune
