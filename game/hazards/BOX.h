#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Keeps a body from being shot out of an overlap: the physics may push it out at MAX_DEPENETRATION m/s at
/// most (pieces of a wall that start touching, a crate caught under a lift).
class BOX : public VXBehaviour {
    ASH_COMPONENT(BOX)

    static constexpr float MAX_DEPENETRATION = 10.f;

    template <class F>
    static void Reflect(F&) {}

protected:
    void OnCreate() override;
};

}  // namespace Kestrune
