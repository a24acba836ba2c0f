/*
 * Pushes the body under the pointer on each physics step while the fire action is down.
 * AttachForceGun adds the component to the rig's camera node and sets its camera; a gun created
 * without one looks for a camera on its own node. Each step casts a ray from the mouse position
 * and applies the force where it hits.
 */
#include "game/hazards/InvisibleForceGun.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "game/core/Cam.h"

#include <glm/geometric.hpp>

namespace Kestrune {

void InvisibleForceGun::OnCreate() {
    if (!cam) cam = GetNode().GetComponent<ash::Camera>();
}

void InvisibleForceGun::OnFixedUpdate() {
    ash::Scene& scene = *GetScene();
    const ash::Input* input = scene.GetSystem<ash::Input>();
    const ash::Camera* camera = cam.Get();
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!input || !camera || !world || !input->ActionDown(FIRE_ACTION)) return;
    // Before the camera's first drawn frame there is no picture for the pointer to point into.
    if (camera->PixelSize().x <= 0.f || camera->PixelSize().y <= 0.f) return;
    const ash::Ray ray = camera->ScreenPointToRay(input->MousePosition());
    ash::RaycastHit hit;
    if (!world->Raycast(ray.origin, ray.direction, RANGE, hit)) return;
    ash::RigidBody* body = hit.body;
    // A collider may have no body, and forces do not move a kinematic one.
    if (!body || body->IsKinematic()) return;
    const glm::vec3 away = body->Position() - GetNode().Position();
    // A body centred on this node gives no direction, and normalizing a zero vector would yield
    // NaN.
    if (glm::dot(away, away) < 1e-8f) return;
    // The push runs from this node towards the body's position, not along the ray, but acts at the
    // hit point, so an off-centre hit can also spin the body. Held for one second, 900 N speeds a
    // 90 kg body up by about 10 m/s.
    body->AddForceAtPosition(glm::normalize(away) * forceMultiplier, hit.point, ash::ForceMode::Force);
}

InvisibleForceGun* AttachForceGun(ash::Scene& scene) {
    const GameContext* context = GameContext::Find(&scene);
    const Cam* rig = context ? context->services.cam.Get() : nullptr;
    ash::Camera* camera = rig ? rig->vxCamera.Get() : nullptr;
    if (!camera) return nullptr;
    auto* gun = camera->GetNode().AddComponent<InvisibleForceGun>();
    gun->cam = camera;
    return gun;
}

}  // namespace Kestrune
