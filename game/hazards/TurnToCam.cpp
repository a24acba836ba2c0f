/*
 * Turns the node about the vertical each frame from the horizontal direction to the rig's camera;
 * without a camera it keeps its last rotation.
 */
#include "game/hazards/TurnToCam.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/core/Cam.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace Kestrune {

void TurnToCam::OnUpdate() {
    const Cam* rig = CAM().Get();
    const ash::Camera* camera = rig ? rig->vxCamera.Get() : nullptr;
    if (!camera) return;
    ash::Node& self = GetNode();
    const glm::vec3 toCamera = camera->GetNode().Position() - self.Position();
    // A camera straight above or below gives no heading, so the last one stays.
    if (toCamera.x * toCamera.x + toCamera.z * toCamera.z < 1e-8f) return;
    const float heading = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    // The heading alone would point +Z at the camera; the half turn points -Z there instead. A
    // camera along +X gives 90, stored as 270.
    self.SetEulerAngles(glm::vec3(0.f, heading + 180.f, 0.f));
}

}  // namespace Kestrune
