#pragma once
#include "engine/scene/Behaviour.h"

namespace Kestrune {

/// Destroys its node once `seconds` of game time have passed (effects and debris that outlive their cause).
class TimedDestroy : public ash::Behaviour {
    ASH_COMPONENT(TimedDestroy)

    float seconds = 1.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, seconds);
    }

protected:
    void OnUpdate() override;
};

/// Schedules `node` for destruction after `seconds`; an earlier schedule on the node is shortened, never
/// lengthened.
void DestroyAfter(ash::Node& node, float seconds);

}  // namespace Kestrune
