/*
 * Keeps a mesh's geometry, bounds, id and revision in step. New geometry enters through
 * SetGeometry, a copy or a move, and every change to an existing mesh goes through Changed(), so a
 * cache that remembers the id and revision can tell that its data is stale. Assignment keeps the
 * target's id and raises its revision, while move construction carries the id over with the
 * geometry.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <atomic>

namespace ash {

void Bounds::Encapsulate(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Relaxed ordering is enough because only the uniqueness of the number matters, not its order
// against other memory. Counting starts at 1, so 0 is never handed out.
uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name) : _name(std::move(name)) {
    SetGeometry(std::move(vertices), std::move(indices));
}

// The id and revision are left out of the list on purpose: their member initialisers then give the
// copy a fresh id and revision 1.
Mesh::Mesh(const Mesh& other)
    : _name(other._name), _vertices(other._vertices), _indices(other._indices), _bounds(other._bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        _name = other._name;
        _vertices = other._vertices;
        _indices = other._indices;
        _bounds = other._bounds;
        Changed();
    }
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : _name(std::move(other._name)),
      _vertices(std::move(other._vertices)),
      _indices(std::move(other._indices)),
      _bounds(other._bounds),
      _id(other._id),
      _revision(other._revision) {
    // The moved-from mesh must not keep an id the GPU cache now associates with this geometry.
    other._id = NextId();
    other._bounds = Bounds{};
    other.Changed();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        _name = std::move(other._name);
        _vertices = std::move(other._vertices);
        _indices = std::move(other._indices);
        _bounds = other._bounds;
        Changed();
        other._bounds = Bounds{};
        other.Changed();
    }
    return *this;
}

void Mesh::Changed() { ++_revision; }

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    ASH_ASSERT(indices.size() % 3 == 0);
    // Both checks must run before the moves below, which empty the parameters.
    ASH_ASSERT(std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); }));
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Encapsulate can only grow a box, so the old bounds have to be reset first.
    _bounds = Bounds{};
    for (const Vertex& v : _vertices) _bounds.Encapsulate(v.position);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(_vertices.size(), glm::vec3(0.f));
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // Unnormalised cross product: larger triangles weigh more.
        const glm::vec3 n = glm::cross(_vertices[b].position - _vertices[a].position,
                                       _vertices[c].position - _vertices[a].position);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const float length = glm::length(sum[i]);
        // A vertex without triangles, or whose normals cancel out, has a sum near zero; it gets +Y
        // instead of a division by zero.
        _vertices[i].normal = length > 1e-12f ? sum[i] / length : glm::vec3(0.f, 1.f, 0.f);
    }
    Changed();
}

}  // namespace ash
