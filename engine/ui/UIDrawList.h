#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace ash {

/// Triangles produced by the user interface for one frame, grouped into batches that share a texture and a
/// transform. Screen-space batches are in screen pixels (origin bottom-left, y up); world-space batches are in
/// canvas units placed by `transform`. The renderer draws batches in order; the list is reused every frame.
struct UIDrawList {
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        uint64_t texture = 0;   // 0: plain white
        bool worldSpace = false;
        glm::mat4 transform{1.f};
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
    };

    std::vector<Vertex> vertices;  // three per triangle
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    /// Starts a batch unless the last one already has this texture and transform.
    void Begin(uint64_t texture, bool worldSpace, const glm::mat4& transform);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
};

}  // namespace ash
