/*
 * Puts a thin public face on the simulation, which lives in one WorldImpl created for the scene
 * and owned here. Queries and settings are passed straight on, with results returned by value or
 * written to the caller's storage. The per-frame work comes through three hooks: FixedStep
 * advances the simulation, DeliverContacts hands out the pending events, and AfterUpdate lets go
 * of destroyed objects before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace ash {

PhysicsWorld::PhysicsWorld(Scene& scene) : _impl(std::make_unique<detail::WorldImpl>(scene)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete WorldImpl to delete
// it and the header only forward-declares that class.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) { return scene.GetSystem<PhysicsWorld>(); }

// Calling this again returns the existing world, so several set-up routines may each call it. The
// scene is passed to AddSystem as the constructor argument of the new world.
PhysicsWorld& PhysicsWorld::Install(Scene& scene) {
    if (PhysicsWorld* world = Of(scene)) return *world;
    return scene.AddSystem<PhysicsWorld>(scene);
}

glm::vec3 PhysicsWorld::Gravity() const { return _impl->Gravity(); }
void PhysicsWorld::SetGravity(glm::vec3 gravity) { _impl->SetGravity(gravity); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { _impl->SetLayerCollision(a, b, collide); }

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    // Layers run from 0 to 31, so a query for layer 32 or -1 answers false here without reaching
    // the implementation. False therefore means either a disabled pair or a bad index.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return _impl->LayersCollide(a, b);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    _impl->OverlapSphere(centre, radius, layerMask, triggers, out);
    return out;
}

int PhysicsWorld::OverlapSphereInto(glm::vec3 centre, float radius, Collider** results, int capacity,
                                        uint32_t layerMask, QueryTriggers triggers) {
    return _impl->OverlapSphere(centre, radius, layerMask, triggers, results, capacity);
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    return _impl->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool PhysicsWorld::RaycastWithin(glm::vec3 origin, glm::vec3 direction, float reach, RaycastHit& hit,
                                 uint32_t layerMask, QueryTriggers triggers) {
    return _impl->RaycastWithin(origin, direction, reach, hit, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    _impl->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    return _impl->SphereCast(origin, radius, direction, maxDistance, hit, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() { _impl->SyncTransforms(); }

PhysicsStats PhysicsWorld::Stats() const { return _impl->Stats(); }

// The scene argument is unused because the implementation was bound to its scene at construction.
void PhysicsWorld::FixedStep(Scene&, float dt) { _impl->Step(dt); }

void PhysicsWorld::DeliverContacts(Scene&) { _impl->DeliverPending(); }

void PhysicsWorld::AfterUpdate(Scene&) { _impl->RetireDestroyed(); }

}  // namespace ash
