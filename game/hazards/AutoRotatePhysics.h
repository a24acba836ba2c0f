#pragma once
#include "engine/physics/RigidBody.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// Keeps its body turning at a constant angular velocity (radians per second, world axes), set again every
/// physics step so that what it knocks into never slows it down: a sweeper bar, a spinning platform. The
/// body must be dynamic (a kinematic body has no velocity to hold).
class AutoRotatePhysics : public VXBehaviour {
    ASH_COMPONENT(AutoRotatePhysics)

    glm::vec3 _angularVelocity{0.f, 1.f, 0.f};
    ash::Ref<ash::RigidBody> _rb;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _angularVelocity);
        ASH_FIELD(f, _rb);
    }

protected:
    void OnStart() override;
    void OnFixedUpdate() override;
};

}  // namespace Kestrune
