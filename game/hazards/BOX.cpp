/*
 * Caps the body's depenetration speed once, at creation; an object without a body gets a warning
 * instead.
 */
#include "game/hazards/BOX.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/hazards/HazardReport.h"

namespace Kestrune {

void BOX::OnCreate() {
    VXBehaviour::OnCreate();
    if (ash::RigidBody* body = GetNode().GetComponent<ash::RigidBody>())
        body->SetMaxDepenetrationVelocity(MAX_DEPENETRATION);
    else
        WarnHazard(*this, "BOX", "RigidBody", "the object has no physics body to limit");
}

}  // namespace Kestrune
