#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// A bouncing arrow and a ring over an object, shown while the player's ghost is closer than
/// `distanceToActivate` (strictly), hidden when it is farther (strictly); at exactly that distance it keeps
/// its state.
class SelectIndicator : public VXBehaviour {
    ASH_COMPONENT(SelectIndicator)

    float distanceToActivate = 4.f;
    ash::Ref<ash::Node> arrow;
    ash::Ref<ash::Node> vfxCircle;
    bool drawDistance = false;
    float bounceYaltitude = 0.5f;
    /// Seconds of one bounce leg.
    float bounceSpeed = 0.4f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, distanceToActivate);
        ASH_FIELD(f, arrow);
        ASH_FIELD(f, vfxCircle);
        ASH_FIELD(f, drawDistance);
        ASH_FIELD(f, bounceYaltitude);
        ASH_FIELD(f, bounceSpeed);
    }

    void ActivateIndicator();
    void StopIndicator();
    bool IsActivated() const { return _isActivated; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    glm::vec3 _initArrowPos{0.f};
    bool _isActivated = false;
};

}  // namespace Kestrune
