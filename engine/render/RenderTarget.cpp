/*
 * Owns a framebuffer with a colour texture and a depth-stencil renderbuffer. The framebuffer and
 * renderbuffer names are created once and kept until destruction, while Attach gives them storage
 * and connects them, both at construction and after a resize.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace ash {

RenderTarget::RenderTarget(int width, int height)
    : _color(std::max(width, 1), std::max(height, 1), TextureFormat::Rgba8, nullptr) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_depth);
    Attach();
}

// A moved-from target holds zero for both names, so nothing is deleted twice.
RenderTarget::~RenderTarget() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : _color(std::move(other._color)),
      _depth(std::exchange(other._depth, 0u)),
      _framebuffer(std::exchange(other._framebuffer, 0u)) {}

void RenderTarget::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The comparison uses the clamped size, so asking for 0 x 0 repeatedly on a 1 x 1 target
    // reallocates nothing.
    if (Size() == glm::ivec2(width, height)) return;
    _color = Texture2D(width, height, TextureFormat::Rgba8, nullptr);
    // The framebuffer still refers to the old texture until the new one is attached.
    Attach();
}

void RenderTarget::Attach() {
    const glm::ivec2 size = _color.Size();
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    // The draw framebuffer is remembered so that resizing between draws does not redirect what the
    // caller draws next.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ASH_LOG_ERROR("render", "render target {}x{} is incomplete (status 0x{:x})", size.x, size.y, status);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace ash
