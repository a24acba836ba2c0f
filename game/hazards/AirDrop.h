#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Holds back what a level sends in later (monsters under parachutes): its children stay inactive until the
/// level has been played for `delay` seconds, then they all come alive at once. Time on the home screen and
/// on the result screens does not count.
class AirDrop : public VXBehaviour {
    ASH_COMPONENT(AirDrop)

    /// Seconds of play before the drop; negative values are taken as 0.
    float delay = 8.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, delay);
    }

    bool HasDropped() const { return _dropped; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float _played = 0.f;
    bool _dropped = false;
};

}  // namespace Kestrune
