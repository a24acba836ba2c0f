/*
 * Moves a trigger volume round a loop of points and pushes the bodies inside it. OnCreate collects
 * the points, OnStart checks the numbers and starts the first leg, and each finished tween starts
 * the next one. OnTriggerStay does not depend on the movement, so a whirlwind without points still
 * pulls and lifts.
 */
#include "game/hazards/Whirlwind.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/hazards/HazardReport.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Kestrune {

void Whirlwind::OnCreate() {
    VXBehaviour::OnCreate();
    // The positions are copied, so moving the path nodes later does not change the route. Without
    // a path node, points already in _points are kept.
    if (const ash::Node* path = _path.Get()) {
        _points.clear();
        for (size_t i = 0; i < path->ChildCount(); ++i) _points.push_back(path->Child(i)->Position());
    }
}

void Whirlwind::OnStart() {
    if (!(std::isfinite(_speed) && _speed > 0.f))
        return DisableHazard(*this, "Whirlwind", "_speed", "must be more than 0 metres per second");
    if (!std::isfinite(_upForce) || !std::isfinite(_attractForce))
        return DisableHazard(*this, "Whirlwind", std::isfinite(_upForce) ? "_attractForce" : "_upForce",
                             "must be a number");
    if (_points.empty()) {
        WarnHazard(*this, "Whirlwind", "_path", "has no points; the whirlwind stays where it is");
        return;
    }
    // A negative or too large starting index falls back to the first point, since
    // MoveToCurrentPoint indexes without a check.
    if (_currentPoint < 0 || size_t(_currentPoint) >= _points.size()) _currentPoint = 0;
    MoveToCurrentPoint();
}

void Whirlwind::MoveToCurrentPoint() {
    ash::Node& self = GetNode();
    const glm::vec3 target = _points[size_t(_currentPoint)];
    // Each leg takes its length divided by the speed: 6 m at 2 m/s lasts 3 s. The easing varies
    // the speed within a leg, so _speed is the average. OnStart has already ruled out a zero
    // divisor.
    const float duration = glm::distance(self.Position(), target) / _speed;
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    auto next = [this] {
        // The index advances only on arrival, so it names the point being headed for; with three
        // points, 2 is followed by 0.
        _currentPoint = (_currentPoint + 1) % int32_t(_points.size());
        MoveToCurrentPoint();
    };
    // Without tweens it jumps to the point and stays; calling next here would recurse without end.
    if (!tweens) {
        self.SetPosition(target);
        return;
    }
    // A path of one point (or of points on top of each other) waits a moment instead of looping on the spot.
    const float wait = duration > 0.f ? 0.f : 1.f;
    tweens->Move(self, target, duration).SetEase(ash::Ease::InOutSine).SetDelay(wait).OnComplete(next);
}

void Whirlwind::OnTriggerStay(ash::Collider& other) {
    // Keeps a whirlwind that DisableHazard switched off from applying forces, which may not even
    // be finite numbers.
    if (!IsEnabled()) return;
    ash::RigidBody* body = other.GetNode().GetComponent<ash::RigidBody>();
    if (!body || body->IsKinematic()) return;
    const glm::vec3 centre = GetNode().Position();
    const glm::vec3 at = other.GetNode().Position();
    // Height is left out, so the pull is level and grows with distance: 0.5 m off the axis with
    // _attractForce 10 adds 5 m/s per step.
    glm::vec3 change = glm::vec3(centre.x - at.x, 0.f, centre.z - at.z) * _attractForce;
    if (body->UseGravity()) change.y += _upForce;
    body->AddForce(change, ash::ForceMode::VelocityChange);
}

}  // namespace Kestrune
