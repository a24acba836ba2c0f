#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIImage.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The slow half of a hit-point bar's two-speed fill: the front fill jumps to the hit points at once, and
/// this trail behind it, in a lighter colour, holds for a moment and then drains to meet it, so a hit reads
/// as a chunk that falls away. Healing moves the trail up at once.
class HpBarTrail : public VXBehaviour {
    ASH_COMPONENT(HpBarTrail)

    ash::Ref<ash::UIImage> front;
    ash::Ref<ash::UIImage> trail;
    /// Seconds the trail holds after a drop.
    float holdTime = 0.35f;
    /// Fill per second at which the trail drains.
    float drainSpeed = 0.8f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, front);
        ASH_FIELD(f, trail);
        ASH_FIELD(f, holdTime);
        ASH_FIELD(f, drainSpeed);
    }

protected:
    void OnUpdate() override;

private:
    float _lastFront = 1.f;
    float _hold = 0.f;
};

}  // namespace Kestrune
