/*
 * Moves a platform in alternating trips. Creation checks the settings and schedules DoMove, which
 * flips the direction, notes the start position and opens a window of one trip's duration. The
 * fixed step moves the body while that window is open, measuring progress from the noted start.
 */
#include "game/hazards/Elevator.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/hazards/HazardReport.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {

void Elevator::OnCreate() {
    VXBehaviour::OnCreate();
    _rb = GetNode().GetComponent<ash::RigidBody>();
    // DoMove flips the direction before moving, so starting with down makes the first trip go up.
    _dir = glm::vec3(0.f, -1.f, 0.f);
    if (!_rb) return DisableHazard(*this, "Elevator", "_rb", "the platform has no physics body");
    if (!(std::isfinite(_moveUpDuration) && _moveUpDuration > 0.f))
        return DisableHazard(*this, "Elevator", "_moveUpDuration", "must be more than 0 seconds");
    if (!(std::isfinite(_moveUpDistance) && _moveUpDistance >= 0.f))
        return DisableHazard(*this, "Elevator", "_moveUpDistance", "must be 0 or more metres");
    if (!(std::isfinite(_moveInterval) && _moveInterval > 0.f))
        return DisableHazard(*this, "Elevator", "_moveInterval", "must be more than 0 seconds");
    if (_moveInterval < _moveUpDuration)
        WarnHazard(*this, "Elevator", "_moveInterval", "is shorter than a trip; each trip is cut short by the next");
    // The call goes by name, so DoMove must stay registered under this name in Reflect.
    CallLater("DoMove", _moveInterval, _moveInterval);
}

void Elevator::DoMove() {
    // Returning before the flip keeps the direction unchanged for the next trip that does run.
    if (!IsEnabled()) return;
    _move = true;
    _dir = -_dir;
    _speed = _moveUpDistance / _moveUpDuration;
    _tripStart = _rb ? _rb->Position() : GetNode().Position();
    InvokeCallback(_moveUpDuration, [this] { _move = false; });
}

void Elevator::OnFixedUpdate() {
    ash::RigidBody* rb = _rb.Get();
    if (!rb) return;
    const float dt = GetTime().FixedDelta();
    if (rb->IsKinematic()) {
        if (!_move) return;
        // The trip ends at its distance even when the last step would carry it further.
        const float done = glm::dot(rb->Position() - _tripStart, _dir);
        // With the defaults the speed is 10 / 3 = 3.33 m/s, or 0.067 m in a 0.02 s step; at 9.96 m
        // only the last 0.04 m is moved.
        const float step = std::clamp(_moveUpDistance - done, 0.f, _speed * dt);
        if (step > 0.f) rb->MovePosition(rb->Position() + _dir * step);
        return;
    }
    const float done = glm::dot(rb->Position() - _tripStart, _dir);
    // The speed is cut so that one step covers just the remainder: 0.04 m left over 0.02 s gives 2
    // m/s. Between trips zero is written every step, which clears any velocity the body picked up.
    const float speed = _move ? std::min(_speed, std::max(0.f, _moveUpDistance - done) / dt) : 0.f;
    rb->SetVelocity(_dir * speed);
}

}  // namespace Kestrune
