#pragma once
#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace ash {

enum class CameraClear : uint8_t { Color, DepthOnly, Nothing };

/// A camera on a node: it looks along the node's forward (+Z), placed at the node's world position. The
/// render system draws every enabled camera on an active node each frame, lowest depth first.
class Camera final : public Component {
    ASH_COMPONENT(Camera)

    /// Vertical, degrees (perspective).
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5.f;
    CameraClear clear = CameraClear::Color;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Draw order among cameras: lower first, so a higher one draws over it.
    float depth = 0.f;
    /// Layers drawn (bit n: layer n); -1 draws every layer.
    int cullingMask = -1;
    /// Normalised part of the output drawn into: x, y from the bottom-left, width, height.
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, fieldOfView);
        ASH_FIELD(f, nearClip);
        ASH_FIELD(f, farClip);
        ASH_FIELD(f, orthographic);
        ASH_FIELD(f, orthographicSize);
        ASH_FIELD(f, clear);
        ASH_FIELD(f, clearColor);
        ASH_FIELD(f, depth);
        ASH_FIELD(f, cullingMask);
        ASH_FIELD(f, viewport);
    }

    /// The camera as plain data, from the fields and the node's world pose now.
    CameraView View() const;

    /// Pixel size of the area this camera last drew into (0 before its first frame).
    glm::vec2 PixelSize() const { return _pixelSize; }
    /// A world point in pixels of the camera's area (x right, y down from its top-left); z is the distance in
    /// front of the camera (negative: behind it). Uses the size of the last frame drawn.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    /// The ray from the camera through a pixel of its area (x right, y down).
    Ray ScreenPointToRay(glm::vec2 screen) const;

private:
    friend class RenderSystem;
    glm::vec2 _pixelSize{0.f};
};

}  // namespace ash
