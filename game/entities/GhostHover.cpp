/*
 * Controls a free ghost's height purely through its body's vertical velocity, leaving its sideways
 * speed as it was. Settle probes for ground and applies the speed that SettleSpeed computes;
 * KeepHeight is the counterpart that only cancels a descent. No state is kept between calls, so
 * the speed follows the height only while Settle is called again and again.
 */
#include "game/entities/GhostHover.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Kestrune {

// Slows down near the hover height: 1 m above gives -2 m/s, 0.1 m gives -0.4 m/s, and within 2 cm
// the ghost stops.
float GhostHover::SettleSpeed(float above) { return above > 0.02f ? -std::min(SETTLE_SPEED, above * 4.f) : 0.f; }

bool GhostHover::Settle(ash::Node& ghost) {
    ash::RigidBody* body = ghost.GetComponent<ash::RigidBody>();
    ash::Scene* scene = ghost.GetScene();
    ash::PhysicsWorld* world = scene ? ash::PhysicsWorld::Of(*scene) : nullptr;
    const int ground = ash::Layers::NameToLayer("Default");
    if (!body || body->IsKinematic() || !world || ground < 0) return false;
    const glm::vec3 at = ghost.Position();
    ash::RaycastHit hit;
    // Starts half a metre above the origin, so a top the ghost has sunk into is still hit and can
    // be measured.
    if (!world->Raycast(at + glm::vec3(0.f, 0.5f, 0.f), glm::vec3(0.f, -1.f, 0.f), PROBE, hit, 1u << ground,
                        ash::QueryTriggers::Ignore))
        return false;
    // A top well above the ghost's own origin is a slab it is stuck in, not ground under it.
    if (hit.point.y > at.y + BURIED_DEPTH) return false;
    const glm::vec3 velocity = body->Velocity();
    const float wanted = SettleSpeed(at.y - (hit.point.y + HEIGHT));
    if (velocity.y != wanted) body->SetVelocity({velocity.x, wanted, velocity.z});
    return true;
}

void GhostHover::KeepHeight(ash::Node& ghost) {
    ash::RigidBody* body = ghost.GetComponent<ash::RigidBody>();
    if (!body || body->IsKinematic()) return;
    const glm::vec3 velocity = body->Velocity();
    if (velocity.y < 0.f) body->SetVelocity({velocity.x, 0.f, velocity.z});
}

}  // namespace Kestrune
