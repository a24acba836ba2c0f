#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Spins its object about its own up axis, `_speed` degrees per second of game time, every frame.
class AutoRotate : public VXBehaviour {
    ASH_COMPONENT(AutoRotate)

    float _speed = 100.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _speed);
    }

protected:
    void OnUpdate() override;
};

}  // namespace Kestrune
