#include "game/hazards/Parachute.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/entities/Monster.h"
#include "game/hazards/HazardReport.h"

#include <cmath>

namespace Kestrune {
namespace {

/// The ray starts a little above the object, so a body resting on the ground still finds it.
constexpr float RAY_LIFT = 0.1f;

}  // namespace

void Parachute::OnStart() {
    if (const Monster* monster = GetNode().GetComponent<Monster>()) indicator = monster->indicator;
    if (ash::Node* marker = indicator.Get()) marker->SetActive(false);
    if (!parachute) WarnHazard(*this, "Parachute", "parachute", "no canopy is set; the monster floats down without one");
    if (!std::isfinite(fallSpeed) || fallSpeed <= 0.f) {
        WarnHazard(*this, "Parachute", "fallSpeed", "must be more than 0; 2.5 m/s is used");
        fallSpeed = 2.5f;
    }
}

bool Parachute::GroundCheck(float range, float* groundHeight) const {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    const int ground = ash::Layers::NameToLayer("Default");
    if (!world || ground < 0) return false;
    ash::RaycastHit hit;
    const glm::vec3 from = GetNode().Position() + glm::vec3(0.f, RAY_LIFT, 0.f);
    if (!world->Raycast(from, glm::vec3(0.f, -1.f, 0.f), range + RAY_LIFT, hit, 1u << ground,
                        ash::QueryTriggers::Ignore))
        return false;
    if (groundHeight) *groundHeight = hit.point.y;
    return true;
}

void Parachute::OnFixedUpdate() {
    if (_landed) return;
    float groundHeight = 0.f;
    if (GroundCheck(GROUND_RANGE, &groundHeight)) return ReleaseParachute(groundHeight);
    if (ash::RigidBody* body = GetNode().GetComponent<ash::RigidBody>(); body && !body->IsKinematic()) {
        glm::vec3 velocity = body->Velocity();
        if (velocity.y < -fallSpeed) {
            velocity.y = -fallSpeed;
            body->SetVelocity(velocity);
        }
    }
}

void Parachute::ReleaseParachute(float groundHeight) {
    _landed = true;
    ash::Node& self = GetNode();
    // Set down on the ground that was found (a deck, a platform), not at a fixed height below it.
    glm::vec3 at = self.Position();
    at.y = groundHeight;
    self.SetPosition(at);
    if (ash::RigidBody* body = self.GetComponent<ash::RigidBody>()) {
        glm::vec3 velocity = body->Velocity();
        velocity.y = 0.f;
        body->SetVelocity(velocity);
    }
    if (ash::Node* canopy = parachute.Get()) {
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>())
            tweens->Scale(*canopy, 0.f, FOLD_TIME).SetEase(ash::Ease::Linear).OnComplete([canopy = parachute] {
                if (ash::Node* node = canopy.Get()) node->SetActive(false);
            });
        else
            canopy->SetActive(false);
    }
    // A ghost may have caught the monster just before it touched down; its marker is then gone for good.
    const Monster* monster = self.GetComponent<Monster>();
    if (ash::Node* marker = indicator.Get(); marker && (!monster || monster->IsPossessable())) marker->SetActive(true);
}

}  // namespace Kestrune
