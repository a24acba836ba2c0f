#pragma once
#include "engine/render/Texture2D.h"

#include <glm/vec2.hpp>

namespace ash {

/// An offscreen framebuffer: an RGBA8 colour texture plus a depth-stencil buffer (RAII; move-only). Renders
/// at a size independent of the window (screenshots, previews, tests). Needs the current GL context.
class RenderTarget {
public:
    /// Sizes below 1 are raised to 1.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&&) = delete;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Reallocates both buffers (their contents are lost) when the size changes.
    void Resize(int width, int height);

    glm::ivec2 Size() const { return _color.Size(); }
    unsigned FramebufferId() const { return _framebuffer; }
    const Texture2D& ColorTexture() const { return _color; }

private:
    void Attach();

    Texture2D _color;
    unsigned _depth = 0;
    unsigned _framebuffer = 0;
};

}  // namespace ash
