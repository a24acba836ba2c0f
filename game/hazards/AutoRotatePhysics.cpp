/*
 * Checks the body and the velocity at start, then writes the velocity to the body on each fixed
 * step.
 */
#include "game/hazards/AutoRotatePhysics.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/hazards/HazardReport.h"

#include <cmath>

namespace Kestrune {

void AutoRotatePhysics::OnStart() {
    // Replaces whatever the field was loaded with by the body on this same object.
    _rb = GetNode().GetComponent<ash::RigidBody>();
    if (!_rb) return DisableHazard(*this, "AutoRotatePhysics", "_rb", "the object has no physics body");
    if (!std::isfinite(_angularVelocity.x) || !std::isfinite(_angularVelocity.y) || !std::isfinite(_angularVelocity.z))
        return DisableHazard(*this, "AutoRotatePhysics", "_angularVelocity", "must be numbers");
    // This is only a warning; the fixed step goes on setting the velocity.
    if (_rb->IsKinematic())
        WarnHazard(*this, "AutoRotatePhysics", "_rb", "is kinematic, so it cannot be spun by its velocity");
}

void AutoRotatePhysics::OnFixedUpdate() {
    if (ash::RigidBody* rb = _rb.Get()) rb->SetAngularVelocity(_angularVelocity);
}

}  // namespace Kestrune
