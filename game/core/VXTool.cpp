/*
 * Searches physics overlaps for the nearest tagged node, turns a node by a limited angle, and
 * animates a value over several frames. Both searches keep a running best and differ only in the
 * forward test. Both MoveValue overloads end in StepValue, which steps linearly through
 * MoveTowards; the curved one only reshapes what is handed to the callback.
 */
#include "game/core/VXTool.h"

#include "engine/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {
namespace {

// Returns the target itself once the gap fits in maxDelta, which is why StepValue can test for
// arrival with an exact comparison.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

ash::Node* VXTool::FindClosestTransform(ash::Scene& scene, std::string_view tag, glm::vec3 origin, float distance) {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!world) return nullptr;
    ash::Node* best = nullptr;
    float bestDistance = 0.f;
    for (ash::Collider* collider : world->OverlapSphere(origin, distance)) {
        ash::Node& node = collider->GetNode();
        if (!node.HasTag(tag)) continue;
        // The overlap test uses the collider's shape but the ranking uses the node's position, so
        // a large collider can win with a position further away than `distance`.
        const float d = glm::distance(node.Position(), origin);
        if (!best || d < bestDistance) {
            best = &node;
            bestDistance = d;
        }
    }
    return best;
}

ash::Node* VXTool::FindNearestForwardTarget(ash::Scene& scene, std::string_view tag, const ash::Node& from,
                                            float distance) {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!world) return nullptr;
    const glm::vec3 origin = from.Position();
    const glm::vec3 forward = from.Forward();
    ash::Node* best = nullptr;
    float bestDistance = 0.f;
    for (ash::Collider* collider : world->OverlapSphere(origin, distance)) {
        ash::Node& node = collider->GetNode();
        if (!node.HasTag(tag)) continue;
        const glm::vec3 offset = node.Position() - origin;
        const float d = glm::length(offset);
        // A node at the origin itself gets a zero direction instead of a division by zero; its dot
        // product is 0, so it counts as in front.
        const glm::vec3 direction = d < 0.00001f ? glm::vec3(0.f) : offset / d;
        if (glm::dot(direction, forward) < 0.f) continue;
        if (!best || d < bestDistance) {
            best = &node;
            bestDistance = d;
        }
    }
    return best;
}

void VXTool::Turn(ash::Node& origin, glm::vec3 target, float speed, const ash::Time& time) {
    const glm::vec3 offset = target - origin.Position();
    if (glm::length(offset) < 1e-6f) return;
    const glm::vec3 direction = glm::normalize(offset);
    // Straight up or down has no yaw to turn to with +Y as up.
    if (std::abs(direction.y) > 0.99999f) return;
    const glm::quat goal = glm::quatLookAtLH(direction, glm::vec3(0.f, 1.f, 0.f));
    const glm::quat current = origin.Rotation();
    // A quaternion and its negative are the same rotation, so the sign is dropped. The test below
    // stops the turn within about 0.16 degrees of the goal and keeps the angle that divides the
    // step above zero.
    const float cosine = std::abs(glm::dot(current, goal));
    if (cosine > 0.999999f) return;
    const float angle = glm::degrees(2.f * std::acos(std::min(cosine, 1.f)));
    const float step = speed * time.Delta();
    // With 90 degrees to go, a speed of 180 and a frame of 0.1 s, the step is 18 degrees and t is
    // 0.2.
    const float t = angle <= step ? 1.f : step / angle;
    origin.SetRotation(glm::normalize(glm::slerp(current, goal, t)));
}

namespace {

// Steps a value from start to target at constant speed, once per frame, and hands `deliver` each value.
ash::Routine StepValue(const ash::Time& time, std::function<void(float)> deliver, float start, float target,
                       float duration) {
    const float speed = duration > 0.f ? std::abs(target - start) / duration : std::abs(target - start);
    float value = start;
    float remaining = duration;
    // Once the value has arrived the loop ends, so rounding in the remaining time never repeats the last call.
    do {
        // The first step is taken before any wait. From 0 to 10 in 2 s with frames of 0.5 s the
        // calls deliver 2.5, 5, 7.5 and 10; a duration of 0 or less delivers the target in a
        // single call.
        value = MoveTowards(value, target, duration > 0.f ? speed * time.Delta() : std::abs(target - start));
        deliver(value);
        if (value == target) co_return;
        co_await ash::NextFrame{};
        remaining -= time.Delta();
    } while (remaining > 0.f);
    // The time ran out a rounding error short of the target: the last call still lands on it.
    deliver(target);
}

}  // namespace

ash::Routine VXTool::MoveValue(const ash::Time& time, std::function<void(float)> callback, float start, float target,
                               float duration) {
    return StepValue(time, std::move(callback), start, target, duration);
}

ash::Routine VXTool::MoveValue(const ash::Time& time, std::function<void(float)> callback,
                               std::function<float(float)> curve, float start, float target, float duration) {
    const float span = std::abs(target - start);
    auto deliver = [callback = std::move(callback), curve = std::move(curve), start, target, span](float value) {
        // Equal ends would divide 0 by 0, so they count as finished. From 10 to 20, a value of 15
        // gives p = 0.5; a curve returning 0.25 there delivers 12.5. The last call has p = 1, so
        // it lands on the target only if curve(1) is 1.
        const float p = span > 0.f ? std::abs(value - start) / span : 1.f;
        callback(start + curve(p) * (target - start));
    };
    return StepValue(time, std::move(deliver), start, target, duration);
}

}  // namespace Kestrune
