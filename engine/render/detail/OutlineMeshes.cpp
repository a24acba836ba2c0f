#include "engine/render/detail/OutlineMeshes.h"

#include <glm/geometric.hpp>

#include <bit>

namespace ash::detail {
namespace {

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return size_t(k.x) * 73856093u ^ size_t(k.y) * 19349663u ^ size_t(k.z) * 83492791u;
    }
};

PositionKey KeyOf(glm::vec3 p) {
    // +0 and -0 are the same place.
    p += glm::vec3(0.f);
    return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z)};
}

}  // namespace

Mesh SmoothedForOutline(const Mesh& mesh) {
    std::unordered_map<PositionKey, glm::vec3, PositionHash> sums;
    sums.reserve(mesh.Vertices().size());
    for (const Vertex& v : mesh.Vertices()) sums[KeyOf(v.position)] += v.normal;
    std::vector<Vertex> vertices = mesh.Vertices();
    for (Vertex& v : vertices) {
        const glm::vec3 sum = sums[KeyOf(v.position)];
        const float length = glm::length(sum);
        // Opposite normals at one place (a paper-thin part) cancel out: keep the vertex's own.
        if (length > 1e-6f) v.normal = sum / length;
    }
    return Mesh(std::move(vertices), std::vector<uint32_t>(mesh.Indices()), mesh.Name() + " (outline)");
}

const Mesh& OutlineMeshes::Get(const Mesh& source, uint64_t frame) {
    auto [e, inserted] = _meshes.Use(source.Id(), frame);
    if (inserted || e.revision != source.Revision()) {
        // Assigning keeps the copy's id, so the GPU cache refreshes it in place.
        e.mesh = SmoothedForOutline(source);
        e.revision = source.Revision();
    }
    return e.mesh;
}

}  // namespace ash::detail
