#pragma once
#include "engine/physics/RigidBody.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// A lift platform. Every `_moveInterval` seconds from its creation it travels `_moveUpDistance` metres in
/// `_moveUpDuration` seconds, alternately up and down (with the defaults: up during seconds 5 to 8, down
/// during 10 to 13, up again at 15). Bodies standing on it ride along. The platform is a kinematic body moved
/// step by step, or a dynamic one driven by its velocity; either way a trip never overshoots its distance, so
/// the platform comes back to where it started however the steps fall.
class Elevator : public VXBehaviour {
    ASH_COMPONENT(Elevator)

    /// Seconds per trip; must be above 0.
    float _moveUpDuration = 3.f;
    /// Metres per trip; must be 0 or more.
    float _moveUpDistance = 10.f;
    /// Seconds between the starts of two trips; must be above 0.
    float _moveInterval = 5.f;
    ash::Ref<ash::RigidBody> _rb;
    float _speed = 0.f;
    bool _move = false;
    glm::vec3 _dir{0.f, -1.f, 0.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _moveUpDuration);
        ASH_FIELD(f, _moveUpDistance);
        ASH_FIELD(f, _moveInterval);
        ASH_FIELD(f, _rb);
        ASH_FIELD(f, _speed);
        ASH_FIELD(f, _move);
        ASH_FIELD(f, _dir);
        f.Method("DoMove", &Elevator::DoMove);
    }

    void DoMove();

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    glm::vec3 _tripStart{0.f};
};

}  // namespace Kestrune
