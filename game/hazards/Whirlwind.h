#pragma once
#include "engine/scene/Node.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Kestrune {

/// A whirlwind that glides for ever round a looped path (the children of `_path`, in order, read once at
/// creation) and, every physics step, pulls each body that stays inside its trigger volume towards its axis
/// and lifts it. The pull and the lift are velocity changes, independent of the body's mass. Bodies that do
/// not fall (ghosts float) are pulled but not lifted: nothing would bring them down again.
class Whirlwind : public VXBehaviour {
    ASH_COMPONENT(Whirlwind)

    /// Metres per second along the path; must be above 0.
    float _speed = 1.f;
    /// Upward velocity change per physics step, m/s.
    float _upForce = 10.f;
    /// Velocity change per physics step towards the axis, per metre off it.
    float _attractForce = 10.f;
    ash::Ref<ash::Node> _path;
    std::vector<glm::vec3> _points;
    int32_t _currentPoint = 0;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _speed);
        ASH_FIELD(f, _upForce);
        ASH_FIELD(f, _attractForce);
        ASH_FIELD(f, _path);
        ASH_FIELD(f, _points);
        ASH_FIELD(f, _currentPoint);
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerStay(ash::Collider& other) override;

private:
    void MoveToCurrentPoint();
};

}  // namespace Kestrune
