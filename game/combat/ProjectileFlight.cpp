/*
 * Looks ahead of a shot that the physics body carries: each fixed step casts a sphere over the
 * coming stretch, and the first hit leads to Collide. Collide places the shot at the surface,
 * raises the event, moves the lingering effects to the shot's parent and destroys the shot.
 * _collided keeps later steps from casting again.
 */
#include "game/combat/ProjectileFlight.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/TimedDestroy.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <vector>

namespace Kestrune {
namespace {

/// The rotation that turns +Y onto `normal`.
glm::quat UpAlong(glm::vec3 normal) {
    // A near-zero normal has no direction and normalizing it could give NaN, so the identity
    // rotation is used.
    if (glm::dot(normal, normal) < 1e-10f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::rotation(glm::vec3(0.f, 1.f, 0.f), glm::normalize(normal));
}

}  // namespace

// The names are resolved once, so changing collidableLayers after creation does not alter what
// stops the shot.
void ProjectileFlight::OnCreate() { _mask = MaskOfLayers(collidableLayers); }

void ProjectileFlight::OnStart() {
    ash::Scene& scene = *GetScene();
    ash::Node& self = GetNode();
    if (projectileParticle) {
        ash::Node* flight = scene.Instantiate(projectileParticle->Root(), self.Position(), self.Rotation(), &self);
        flight->SetLocalScale(glm::vec3(size));
        _flight = flight;
    }
    if (muzzleParticle) {
        // Spawned under the shot's parent, not the shot, so the muzzle effect does not travel
        // along and outlives an early hit.
        ash::Node* muzzle = scene.Instantiate(muzzleParticle->Root(), self.Position(), self.Rotation(),
                                              self.Parent());
        muzzle->SetLocalScale(glm::vec3(size));
        DestroyAfter(*muzzle, MUZZLE_LIFETIME);
    }
}

void ProjectileFlight::OnFixedUpdate() {
    if (_collided) return;
    ash::Node& self = GetNode();
    ash::RigidBody* body = self.GetComponent<ash::RigidBody>();
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    if (!body || !world) return;
    const ash::SphereCollider* sphere = self.GetComponent<ash::SphereCollider>();
    const float radius = sphere ? sphere->Radius() : colliderRadius;
    const float step = GetTime().Delta();
    const glm::vec3 velocity = body->Velocity();
    glm::vec3 heading = velocity;
    // Gravity bends only the direction of the cast; its length below comes from the current
    // velocity alone.
    if (body->UseGravity()) heading += world->Gravity() * step;
    const float headingLength = glm::length(heading);
    // With no motion there is no direction to cast along, and the division below would be by
    // almost zero.
    if (headingLength <= 1e-5f) return;
    // At 50 units per second and a step of 0.02 seconds, the sweep covers 1 unit.
    const float distance = glm::length(velocity) * step;
    ash::RaycastHit hit;
    if (!world->SphereCast(self.Position(), radius, heading / headingLength, distance, hit, _mask,
                           ash::QueryTriggers::Ignore))
        return;
    Collide(hit);
}

void ProjectileFlight::Collide(const ash::RaycastHit& hit) {
    // Set before the event is raised, so a subscriber that asks HasCollided gets true.
    _collided = true;
    ash::Scene& scene = *GetScene();
    ash::Node& self = GetNode();
    // On a floor at height 0 with its normal straight up, an offset of 0.15 leaves the shot at
    // height 0.15. The impact effect and the lingering effects then start from there.
    self.SetPosition(hit.point + hit.normal * collideOffset);
    if (impactParticle) {
        ash::Node* impact = scene.Instantiate(impactParticle->Root(), self.Position(), UpAlong(hit.normal),
                                              self.Parent());
        impact->SetLocalScale(glm::vec3(size));
        DestroyAfter(*impact, IMPACT_EFFECT_LINGER);
    }
    const ash::Node* hitNode = hit.body ? &hit.body->GetNode() : hit.collider ? &hit.collider->GetNode() : nullptr;
    ASH_LOG_DEBUG("combat", "Bullet Collided with {}", hitNode ? hitNode->Name() : std::string("nothing"));
    // Raised while the shot and its components still exist, since the damage handler on this node
    // does its work during the call.
    _onProjectileCollision.Raise(hit);

    // The flight effect and the trails fade out where the shot ended instead of vanishing with it.
    if (ash::Node* flight = _flight.Get()) {
        flight->SetParent(self.Parent(), true);
        DestroyAfter(*flight, FLIGHT_EFFECT_LINGER);
    }
    // Gathered first and moved afterwards: SetParent takes a child out of this node, which would
    // shift the indices under the first loop and make it skip some.
    std::vector<ash::Node*> trails;
    for (size_t i = 0; i < self.ChildCount(); ++i)
        if (ash::Node* child = self.Child(i); child->Name().find("Trail") != std::string::npos) trails.push_back(child);
    for (ash::Node* trail : trails) {
        trail->SetParent(self.Parent(), true);
        DestroyAfter(*trail, TRAIL_LINGER);
    }
    // Must follow the moves above, as children still attached go with the shot.
    scene.Destroy(&self);
}

}  // namespace Kestrune
