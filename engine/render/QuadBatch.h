#pragma once
#include "engine/render/ShaderProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <span>
#include <vector>

namespace ash {

class GpuBuffer;
class GpuDevice;
class RenderTarget;
class Texture2D;
class VertexArray;

/// A screen-space rectangle in pixels from the target's top-left (y down).
struct Quad {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{1.f};
    glm::vec4 color{1.f};
};

/// How the quad texture is read: colour (RGBA times the quad colour) or glyph coverage (red channel as alpha).
enum class QuadTexture : unsigned char { Color, Coverage };

/// Where overlays draw: a render target, or the window's framebuffer (nullptr) of `size` pixels.
struct OverlayTarget {
    const RenderTarget* target = nullptr;
    glm::ivec2 size{0};
};

/// Draws textured, tinted quads over whatever is in the target, alpha-blended, no depth test: text and user
/// interface. Needs the current GL context.
class QuadBatch {
public:
    explicit QuadBatch(GpuDevice& device);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool IsReady() const { return _program.IsValid(); }
    void Draw(const OverlayTarget& target, std::span<const Quad> quads, const Texture2D& texture, QuadTexture kind);

private:
    struct QuadVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    ShaderProgram _program;
    int _viewport = -1, _texture = -1, _coverage = -1;
    std::unique_ptr<VertexArray> _vao;
    std::unique_ptr<GpuBuffer> _vertices;
    std::vector<QuadVertex> _scratch;
};

}  // namespace ash
