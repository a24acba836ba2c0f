#include "game/ai/RadiusTargetDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>

namespace Kestrune {

ash::Node* RadiusTargetDetector::SearchForTarget() {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    if (!world || TargetedMask() == 0) return nullptr;
    const ash::Node* eye = rayCastOrigin ? rayCastOrigin.Get() : &GetNode();
    const glm::vec3 origin = eye->Position();
    const int found = world->OverlapSphereInto(GetNode().Position(), aggroRadius, _possibleTargets.data(),
                                               MAX_CANDIDATES, TargetedMask(), ash::QueryTriggers::Ignore);
    ash::Collider* nearest = nullptr;
    float nearestDistance = 0.f;
    for (int i = 0; i < found; ++i) {
        ash::Collider* candidate = _possibleTargets[size_t(i)];
        if (!candidate || (excludeSelf && &candidate->GetNode() == &GetNode())) continue;
        const glm::vec3 delta = candidate->GetNode().Position() - origin;
        const float distance = glm::dot(delta, delta);
        // Strictly closer only, so ties keep the query's order.
        if (!nearest || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    if (!nearest) return nullptr;
    if (!seeThroughWalls && !WallCheck(origin, *nearest)) return nullptr;
    return &nearest->GetNode();
}

void RadiusTargetDetector::OnCreate() {
    ATargetDetector::OnCreate();
    _sightMask = TargetedMask() | ash::Layers::Mask({"Default"});
}

bool RadiusTargetDetector::WallCheck(glm::vec3 origin, ash::Collider& target) const {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    const glm::vec3 toTarget = target.ClosestPoint(origin) - origin;
    const float length = glm::length(toTarget);
    // An eye inside the target (a ghost pressed against the monster's face) has nothing in between; a ray
    // from there would find no direction and the target would go unseen for as long as it stayed there.
    if (length <= 1e-5f) return true;
    const glm::vec3 direction = toTarget / length;
    ash::RaycastHit hit;
    // Only the first hit matters, and the ray meets the target by its closest point, so the search first
    // stops just past that point (an unbounded search walks the broadphase the whole way). Nothing that near
    // means the target is not quite where its node says (it moved since the last step): look farther.
    if (world->RaycastWithin(origin, direction, length + SIGHT_MARGIN, hit, _sightMask, ash::QueryTriggers::Ignore))
        return hit.collider == &target;
    return world->Raycast(origin, direction, ash::PhysicsWorld::kInfinity, hit, _sightMask,
                          ash::QueryTriggers::Ignore) &&
           hit.collider == &target;
}

}  // namespace Kestrune
