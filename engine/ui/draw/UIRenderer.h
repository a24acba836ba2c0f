#pragma once
#include "engine/render/QuadBatch.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

namespace ash {

class GpuDevice;
class UIFontAtlas;
struct UIDrawList;

/// The camera that world-space canvases are seen through.
struct UIWorldView {
    /// World to clip space (projection times view) for the camera's aspect ratio.
    glm::mat4 viewProjection{1.f};
    /// Normalised part of the output the camera drew into: x, y from the bottom-left, width, height.
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f};
};

struct UIRenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// World-space batches left out because no camera was given.
    int skippedBatches = 0;
};

/// Draws the interface's triangles over what is already in the target: screen-space batches in pixels with
/// an orthographic projection, world-space batches through the camera (depth-tested against the 3D scene,
/// never writing depth), alpha-blended. Sprite textures are uploaded on first use by sprite id and kept while
/// they are drawn; coverage batches sample the font atlas. Needs the current GL context for its whole life;
/// steady frames allocate nothing.
class UIRenderer {
public:
    /// `font` (may be nullptr: text batches are then skipped) must outlive the renderer.
    UIRenderer(GpuDevice& device, UIFontAtlas* font);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// False when the shader failed to build (the reason is logged); Draw then draws nothing.
    bool IsReady() const;

    /// Draws `list` into `target`. `world` may be nullptr when no camera is drawing (world-space batches are
    /// then skipped).
    void Draw(const UIDrawList& list, const OverlayTarget& target, const UIWorldView* world);

    /// Figures of the last Draw.
    const UIRenderStats& Stats() const;
    /// Sprite textures not drawn for this many Draw calls are freed (default 600).
    void SetTextureLifetime(uint64_t draws);
    size_t CachedTextureCount() const;

private:
    struct State;
    GpuDevice& _device;
    UIFontAtlas* _font;
    std::unique_ptr<State> _state;
};

}  // namespace ash
