/*
 * Expands quads into triangles on the CPU and draws them with one call per batch, using one
 * texture for all of them. The constructor records the vertex layout once; each draw then refills
 * the same scratch list and streaming buffer. GL state is set directly, so draws need the context
 * current.
 */
#include "engine/render/QuadBatch.h"

#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/OverlayShader.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/Shaders.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace ash {

QuadBatch::QuadBatch(GpuDevice& device)
    : _program(ShaderProgram::Build(device, "quad", detail::kQuadVertexShader, kOverlayFragmentShader)),
      _vao(std::make_unique<VertexArray>()),
      _vertices(std::make_unique<GpuBuffer>(BufferKind::Vertex, BufferUsage::Stream)) {
    _viewport = _program.Location("uViewport");
    _texture = _program.Location("uTex");
    _coverage = _program.Location("uCoverage");
    _vao->Bind();
    // The attribute pointers below capture whichever vertex buffer is bound when they are set, and
    // the bound vertex array stores them, so both binds must come first.
    _vertices->Bind();
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() = default;

void QuadBatch::Draw(const OverlayTarget& target, std::span<const Quad> quads, const Texture2D& texture,
                     QuadTexture kind) {
    if (quads.empty() || !IsReady()) return;
    // Without a render target, the given size applies and drawing goes to framebuffer 0.
    const glm::ivec2 size = target.target ? target.target->Size() : target.size;
    if (size.x <= 0 || size.y <= 0) return;

    _scratch.clear();
    for (const Quad& q : quads) {
        const QuadVertex a{q.min, q.uvMin, q.color};
        const QuadVertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color};
        const QuadVertex c{q.max, q.uvMax, q.color};
        const QuadVertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color};
        // Two triangles share the diagonal a-c, so each quad adds six vertices. List order is
        // kept, and with depth testing off later quads cover earlier ones.
        _scratch.insert(_scratch.end(), {a, b, c, a, c, d});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.target ? target.target->FramebufferId() : 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 leaves 0.75, where the
    // colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    _program.Use();
    glUniform2f(_viewport, float(size.x), float(size.y));
    glUniform1i(_texture, 0);
    glUniform1i(_coverage, kind == QuadTexture::Coverage ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.Id());
    _vao->Bind();
    _vertices->Upload(_scratch.data(), _scratch.size() * sizeof(QuadVertex));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_scratch.size()));
    glBindVertexArray(0);
    // Depth writes must come back on, since a depth clear also obeys the mask. Depth testing and
    // culling stay off, so later passes that need them must enable them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace ash
