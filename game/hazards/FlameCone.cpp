/*
 * Damages what reaches into a cone, in two stages on each physics step of play. A sphere query
 * around the origin gathers nearby colliders, then InCone tests one chosen point of each, and
 * those that pass are sent to DamageThrough. The settings are checked once at start.
 */
#include "game/hazards/FlameCone.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/DamageRoute.h"
#include "game/core/Game.h"
#include "game/hazards/HazardReport.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {

bool FlameCone::InCone(glm::vec3 origin, glm::vec3 axis, float range, float halfAngleDegrees, glm::vec3 point) {
    const glm::vec3 d = point - origin;
    // With a unit axis this is the distance in metres along the flame; another length would skew
    // both the range test and the sideways distance below.
    const float along = glm::dot(d, axis);
    if (along < 0.f || along > range) return false;
    const float across = glm::length(d - axis * along);
    // The allowed radius grows with distance: at 2 m with a 20 degree half angle it is 0.25 + 2 *
    // 0.364 = 0.98 m.
    return across <= NOZZLE_RADIUS + along * std::tan(glm::radians(halfAngleDegrees));
}

void FlameCone::OnStart() {
    if (!(std::isfinite(range) && range > 0.f)) return DisableHazard(*this, "FlameCone", "range", "must be more than 0");
    // The tangent grows without limit towards 90 degrees and turns negative beyond it, so such
    // angles describe no cone.
    if (!(std::isfinite(halfAngle) && halfAngle > 0.f && halfAngle < 90.f))
        return DisableHazard(*this, "FlameCone", "halfAngle", "must be between 0 and 90 degrees");
    if (!std::isfinite(damage) || damage < 0.f)
        return DisableHazard(*this, "FlameCone", "damage", "must be 0 or more");
}

void FlameCone::OnFixedUpdate() {
    const Game* game = GAME().Get();
    if (!game || game->state() != Game::States::Playing) return;
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    if (!world) return;
    const ash::Node& self = GetNode();
    const glm::vec3 origin = self.Position();
    const glm::vec3 axis = glm::normalize(self.Forward());
    // The buffer holds at most MAX_TOUCHED colliders a step, and trigger volumes are left out.
    const int count = world->OverlapSphereInto(origin, range + NOZZLE_RADIUS, _touched.data(), MAX_TOUCHED,
                                               ash::kAllLayers, ash::QueryTriggers::Ignore);
    for (int i = 0; i < count; ++i) {
        const ash::Collider& collider = *_touched[size_t(i)];
        // The point of the body nearest to the flame's axis decides whether the flame licks it.
        const glm::vec3 centre = collider.Bounds().Center();
        // Clamping keeps the reference point inside the flame: with a range of 4, a collider
        // centred 5 m ahead is measured from the point at 4 m, so a large body can be hit by its
        // near side.
        const glm::vec3 onAxis = origin + axis * std::clamp(glm::dot(centre - origin, axis), 0.f, range);
        if (!InCone(origin, axis, range, halfAngle, collider.ClosestPoint(onAxis))) continue;
        DamageThrough(collider.GetNode(), damage, nullptr);
    }
}

}  // namespace Kestrune
