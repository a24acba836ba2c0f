#pragma once
// Stateless helpers: nearest-target searches over the physics scene, a bounded turn, per-frame value
// animation, a distance test and colour maths.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string_view>

namespace ash {
class Time;
}

namespace Kestrune {

struct VXTool {
    /// The node carrying `tag` nearest to `origin` among the colliders touching the sphere of radius
    /// `distance` (metres, all layers); a later candidate wins only when strictly nearer. nullptr when none
    /// (or the scene has no physics).
    static ash::Node* FindClosestTransform(ash::Scene& scene, std::string_view tag, glm::vec3 origin, float distance);

    /// The same search for colliders whose object has a T; returns that T of the nearest one.
    template <class T>
    static T* FindClosestComponent(ash::Scene& scene, glm::vec3 origin, float distance) {
        ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
        if (!world) return nullptr;
        T* best = nullptr;
        float bestDistance = 0.f;
        for (ash::Collider* collider : world->OverlapSphere(origin, distance)) {
            T* candidate = collider->GetNode().template GetComponent<T>();
            if (!candidate) continue;
            const float d = glm::distance(collider->GetNode().Position(), origin);
            if (!best || d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
        }
        return best;
    }

    /// The nearest node carrying `tag` within `distance` of `from` that is not behind it (its direction from
    /// `from` has a non-negative dot product with `from`'s forward). nullptr when none.
    static ash::Node* FindNearestForwardTarget(ash::Scene& scene, std::string_view tag, const ash::Node& from,
                                               float distance);

    /// Turns `origin` towards looking at `target` by at most `speed` degrees per second over this frame.
    static void Turn(ash::Node& origin, glm::vec3 target, float speed, const ash::Time& time);

    /// A routine (start it on a component): moves a value from `start` to `target` in `duration` seconds of
    /// game time at constant speed, calling `callback` with it once per frame; the last call delivers
    /// `target` exactly.
    static ash::Routine MoveValue(const ash::Time& time, std::function<void(float)> callback, float start,
                                  float target, float duration);
    /// The same stepping, delivering start + curve(p) * (target - start) with p running from 0 to 1.
    static ash::Routine MoveValue(const ash::Time& time, std::function<void(float)> callback,
                                  std::function<float(float)> curve, float start, float target, float duration);
};

struct Vector3Helper {
    /// True when the points are at most `range` metres apart.
    static bool IsInRange(glm::vec3 center, glm::vec3 position, float range) {
        return glm::distance(center, position) <= range;
    }
};

}  // namespace Kestrune
