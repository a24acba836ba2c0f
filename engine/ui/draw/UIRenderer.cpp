/*
 * Turns an interface draw list into GL draw calls. The constructor builds the shader and records
 * the vertex layout once; each Draw then uploads the list's vertices as one buffer and walks its
 * batches in list order, picking texture, viewport, depth test and transform for each. State keeps
 * what lives on between draws, including a counter that ticks once per Draw, so the lifetime of
 * cached sprite textures is measured in draws rather than seconds.
 */
#include "engine/ui/draw/UIRenderer.h"

#include "engine/core/UsageCache.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/OverlayShader.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/draw/UIFontAtlas.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace ash {
namespace {

// Written in the subset of GLSL 3.30 core and GLSL ES 3.00 that both accept; the device adds the version.
// The fragment stage is the one every overlay shares.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uTransform;
uniform vec2 uUvScale;  // 1 / atlas size for coverage batches, whose uv are atlas texels

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv * uUvScale;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

}  // namespace

struct UIRenderer::State {

    ShaderProgram program;
    int transform = -1, uvScale = -1, tex = -1, coverage = -1;
    VertexArray vao;
    GpuBuffer vertices{BufferKind::Vertex, BufferUsage::Stream};
    // By sprite id: ids are never reused and sprites never change once shared, so an upload stays valid.
    UsageCache<Texture2D> textures;
    uint64_t lifetime = 600;
    uint64_t frame = 0;
    UIRenderStats stats;

    // Looks the sprite up by id and uploads it on a miss. Null means there are no usable pixels;
    // nothing is cached then, so the next draw tries again.
    const Texture2D* SpriteTexture(const UIDrawList::Batch& batch) {
        if (const Texture2D* cached = textures.Find(batch.texture, frame)) return cached;
        const Sprite* sprite = batch.sprite.get();
        // The upload reads width * height * 4 bytes, so a shorter buffer would be read past its
        // end: a 16x16 sprite needs 1024. The casts keep the product from overflowing int.
        if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
            sprite->rgba.size() < size_t(sprite->width) * size_t(sprite->height) * 4)
            return nullptr;
        // Sprite rows run bottom-up, which puts its bottom row at v = 0 as the interface's uv expect.
        Texture2D texture(sprite->width, sprite->height, TextureFormat::Rgba8, sprite->rgba.data());
        return &textures.Insert(batch.texture, std::move(texture), frame);
    }
};

UIRenderer::UIRenderer(GpuDevice& device, UIFontAtlas* font)
    : _device(device), _font(font), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.program = ShaderProgram::Build(device, "ui", kVertexShader, kOverlayFragmentShader);
    s.transform = s.program.Location("uTransform");
    s.uvScale = s.program.Location("uUvScale");
    s.tex = s.program.Location("uTex");
    s.coverage = s.program.Location("uCoverage");
    // The vertex array must be bound first: it records the attribute settings below, and each
    // glVertexAttribPointer also captures the vertex buffer bound at that moment. Draw then only
    // has to bind the array.
    s.vao.Bind();
    s.vertices.Bind();
    using Vertex = UIDrawList::Vertex;
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

UIRenderer::~UIRenderer() = default;

bool UIRenderer::IsReady() const { return _state->program.IsValid(); }
const UIRenderStats& UIRenderer::Stats() const { return _state->stats; }
void UIRenderer::SetTextureLifetime(uint64_t draws) { _state->lifetime = draws; }
size_t UIRenderer::CachedTextureCount() const { return _state->textures.Size(); }

void UIRenderer::Draw(const UIDrawList& list, const OverlayTarget& target, const UIWorldView* world) {
    State& s = *_state;
    // The figures, the frame count and the eviction come before the early return, so an empty list
    // still reports zeros and still ages the cached textures.
    s.stats = {};
    ++s.frame;
    s.textures.Evict(s.frame, s.lifetime);
    const glm::ivec2 size = target.target ? target.target->Size() : target.size;
    if (list.vertices.empty() || !IsReady() || size.x <= 0 || size.y <= 0) return;

    // Pixels with the origin at the bottom-left and y up: at 1280x720, (0, 0) maps to clip (-1,
    // -1) and (1280, 720) to (1, 1).
    const glm::mat4 screen = glm::ortho(0.f, float(size.x), 0.f, float(size.y), -1.f, 1.f);
    glm::ivec4 worldViewport{0};
    if (world) {
        // A camera on the right half, (0.5, 0, 0.5, 1), of a 1280x720 output gives the pixel
        // rectangle (640, 0, 640, 720).
        const glm::vec4 v = world->viewport * glm::vec4(size.x, size.y, size.x, size.y);
        worldViewport = glm::ivec4(glm::round(v));
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target.target ? target.target->FramebufferId() : 0);
    glDisable(GL_CULL_FACE);
    // Batches blend in list order, so none may write depth that would hide a later one.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage adds up: 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    s.program.Use();
    glUniform1i(s.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    s.vao.Bind();
    s.vertices.Upload(list.vertices.data(), list.vertices.size() * sizeof(UIDrawList::Vertex));

    for (const UIDrawList::Batch& batch : list.batches) {
        if (batch.vertexCount == 0) continue;
        if (batch.worldSpace && !world) {
            ++s.stats.skippedBatches;
            continue;
        }
        const Texture2D* texture = nullptr;
        if (batch.coverage) {
            if (!_font) continue;
            texture = &_font->Texture();
        } else if (batch.texture != 0) {
            texture = s.SpriteTexture(batch);
        }
        // A batch without a sprite, or whose sprite has no usable pixels, is still drawn, with the
        // white texture.
        if (!texture) texture = &_device.WhiteTexture();

        if (batch.worldSpace) {
            // The scene's depth is still in the target: world-space panels hide behind what stands in front.
            glViewport(worldViewport.x, worldViewport.y, worldViewport.z, worldViewport.w);
            glEnable(GL_DEPTH_TEST);
            const glm::mat4 m = world->viewProjection * batch.transform;
            glUniformMatrix4fv(s.transform, 1, GL_FALSE, glm::value_ptr(m));
        } else {
            glViewport(0, 0, size.x, size.y);
            glDisable(GL_DEPTH_TEST);
            glUniformMatrix4fv(s.transform, 1, GL_FALSE, glm::value_ptr(screen));
        }
        glUniform1i(s.coverage, batch.coverage ? 1 : 0);
        // The atlas may have grown since the text was laid out; texel coordinates stay valid when it does.
        const glm::vec2 uvScale = batch.coverage ? 1.f / glm::vec2(texture->Size()) : glm::vec2(1.f);
        // Texel 128 lies at 0.25 in a 512 atlas and at 0.125 in a 1024 one; other batches pass
        // their uv unchanged.
        glUniform2f(s.uvScale, uvScale.x, uvScale.y);
        glBindTexture(GL_TEXTURE_2D, texture->Id());
        glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        ++s.stats.drawCalls;
        s.stats.triangles += int(batch.vertexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Depth writes must be back on, because GL applies this mask to depth clears too.
    glDepthMask(GL_TRUE);
}

}  // namespace ash
