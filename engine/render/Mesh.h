#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

/// One vertex as the GPU receives it (interleaved, 48 bytes). uv (0,0) is the top-left of a texture.
struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

/// Axis-aligned box. An empty box (no point added) has min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool IsEmpty() const { return min.x > max.x; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.f) : max - min; }
    void Encapsulate(glm::vec3 p);
};

/// CPU-side triangle mesh: vertices, a triangle list of indices, its bounds. Meshes are shared read-only
/// (std::shared_ptr<const Mesh>) between renderers; the renderer uploads a mesh on first use and again after
/// each change, recognising it by Id() and Revision().
class Mesh {
public:
    static constexpr std::string_view kAssetType = "Mesh";

    Mesh() = default;
    /// Every index must be below vertices.size() and the index count a multiple of 3.
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name = {});
    /// A copy is a different mesh: new id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& GetBounds() const { return _bounds; }

    /// Replaces the geometry (same rules as the constructor) and recomputes the bounds.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    /// Smooth normals: each vertex gets the normalised, area-weighted sum of its triangles' normals.
    void RecalculateNormals();

    /// Unique per mesh object for the life of the process; never reused.
    uint64_t Id() const { return _id; }
    /// Changes whenever the geometry changes.
    uint64_t Revision() const { return _revision; }

private:
    void Changed();

    std::string _name;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    uint64_t _id = NextId();
    uint64_t _revision = 1;

    static uint64_t NextId();
};

}  // namespace ash
