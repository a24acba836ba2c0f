#pragma once
// The camera as plain data and the pure operations on it. Our space is +X right, +Y up, +Z forward; a camera
// looks along its rotation's +Z.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ash {

struct CameraView {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    float nearPlane = 0.3f;
    float farPlane = 1000.f;
    bool orthographic = false;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5.f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  ///< unit length
};

/// World to view space (GL convention: the camera looks down -Z in view space).
glm::mat4 ViewMatrix(const CameraView& camera);
/// View to clip space for a viewport of width / height `aspect`; depth -1..1 as GL expects.
glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);

/// A world point in viewport pixels (x right, y down from the top-left); z is the distance in front of the
/// camera along its forward axis (negative: behind it, and then x, y are meaningless).
glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 world, glm::vec2 viewportSize);
/// The ray from the camera through a viewport pixel (x right, y down), starting on the near plane.
Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen, glm::vec2 viewportSize);

}  // namespace ash
