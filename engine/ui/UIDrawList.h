#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace ash {

struct Sprite;

/// What a graphic's triangles sample: nothing (plain colour), a sprite, or the text glyph atlas.
struct UITexture {
    /// The id of the reserved glyph-atlas texture; sprite ids count up from 1 and never reach it.
    static constexpr uint64_t kGlyphAtlas = ~uint64_t(0);

    /// 0: plain white; kGlyphAtlas; otherwise the sprite's id.
    uint64_t id = 0;
    /// The pixels behind a sprite id (nullptr for plain colour and the atlas).
    std::shared_ptr<const Sprite> sprite;
    /// The texture's red channel is coverage to multiply into the vertex alpha (glyphs).
    bool coverage = false;
};

/// Triangles produced by the user interface for one frame, grouped into batches that share a texture and a
/// transform. Screen-space batches are in screen pixels (origin bottom-left, y up); world-space batches are in
/// canvas units placed by `transform`. Texture coordinates are 0..1 with v = 0 at the picture's bottom row,
/// except in coverage batches, whose uv are glyph-atlas texels (top row 0), because the atlas may grow between
/// layout and drawing. The renderer draws batches in order; the list is reused every frame.
struct UIDrawList {
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        uint64_t texture = 0;  // as UITexture::id
        bool coverage = false;
        bool worldSpace = false;
        glm::mat4 transform{1.f};
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        /// Keeps the sprite alive until the list is rebuilt: the drawing layer uploads it on first use, after
        /// end-of-frame destruction may have removed the graphic that showed it.
        std::shared_ptr<const Sprite> sprite;
    };

    std::vector<Vertex> vertices;  // three per triangle
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    /// Starts a batch unless the last one already has this texture and transform. A last batch that stayed
    /// empty is dropped first, so graphics that draw nothing do not split batches.
    void Begin(const UITexture& texture, bool worldSpace, const glm::mat4& transform);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
};

}  // namespace ash
