/*
 * Turns plain camera data into matrices and converts between world points and viewport pixels.
 * Both conversions build the same projection times view product, one applying it and the other its
 * inverse, so a change to either matrix function moves them together.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ash {

glm::mat4 ViewMatrix(const CameraView& camera) {
    // Built from position and rotation alone, so the inverse always undoes a rigid pose.
    const glm::mat4 world = glm::translate(glm::mat4(1.f), camera.position) * glm::mat4_cast(camera.rotation);
    // Our cameras look along +Z; GL's view space looks along -Z. Mirroring Z also mirrors the triangle winding,
    // which the renderer accounts for by calling clockwise triangles front-facing.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
    // The lower bounds keep an empty viewport or a far plane at or before the near one from
    // dividing by zero.
    aspect = std::max(aspect, 1e-6f);
    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    const float farPlane = std::max(camera.farPlane, nearPlane + 1e-3f);
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.f)), aspect, nearPlane, farPlane);
}

glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 world, glm::vec2 viewportSize) {
    const glm::vec4 view = ViewMatrix(camera) * glm::vec4(world, 1.f);
    const glm::vec4 clip = ProjectionMatrix(camera, viewportSize.x / std::max(viewportSize.y, 1.f)) * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // NDC y points up and pixel y down, hence the flipped sign: in 800 x 600, NDC (0, 0.5) lands
    // on (400, 150).
    return {(ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y, -view.z};
}

Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen, glm::vec2 viewportSize) {
    const glm::mat4 inverse = glm::inverse(
        ProjectionMatrix(camera, viewportSize.x / std::max(viewportSize.y, 1.f)) * ViewMatrix(camera));
    const glm::vec2 ndc(screen.x / std::max(viewportSize.x, 1.f) * 2.f - 1.f,
                        1.f - screen.y / std::max(viewportSize.y, 1.f) * 2.f);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.f, 1.f);
    // Unprojected points are homogeneous; they must be divided by w before they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace ash
