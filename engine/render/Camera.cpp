/*
 * Joins the camera component to the pure camera maths: each conversion builds a fresh View()
 * snapshot, so moving the node or editing a field takes effect at once, with no cached matrix to
 * invalidate.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Node.h"

namespace ash {

CameraView Camera::View() const {
    CameraView view;
    view.position = GetNode().Position();
    view.rotation = GetNode().Rotation();
    view.fieldOfView = fieldOfView;
    view.nearPlane = nearClip;
    view.farPlane = farClip;
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    view.clearColor = clearColor;
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ash::WorldToScreenPoint(View(), world, _pixelSize);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const { return ash::ScreenPointToRay(View(), screen, _pixelSize); }

}  // namespace ash
