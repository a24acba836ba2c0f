#include "engine/nav/NavGeometry.h"

#include "engine/core/Assert.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace ash {
namespace {

// Stands in for an index that points outside its source mesh, so that the bake reports the triangle
// instead of an offset index silently landing on some other vertex.
constexpr uint32_t kMissingVertex = std::numeric_limits<uint32_t>::max();

uint32_t Rebase(uint32_t index, uint32_t base, size_t sourceVertexCount) {
    return index < sourceVertexCount ? base + index : kMissingVertex;
}

/// The helpers append areas in step with triangles; a geometry already out of step is a caller's bug.
bool WellFormed(const NavGeometry& g) { return g.indices.size() % 3 == 0 && g.areas.size() == g.TriangleCount(); }

}  // namespace

void NavGeometry::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, NavArea area) {
    ASH_ASSERT(WellFormed(*this));
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

namespace {

/// Two triangles over a planar quad whose corners run counter-clockwise around its facing direction.
void AddFace(NavGeometry& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, NavArea area) {
    ASH_ASSERT(WellFormed(g));
    const auto base = static_cast<uint32_t>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {a, b, c, d});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    g.areas.insert(g.areas.end(), {area, area});
}

}  // namespace

void NavGeometry::AddQuad(glm::vec3 center, glm::quat rotation, glm::vec2 halfSize, NavArea area) {
    const glm::vec3 x = rotation * glm::vec3(halfSize.x, 0.f, 0.f);
    const glm::vec3 z = rotation * glm::vec3(0.f, 0.f, halfSize.y);
    // Seen from +Y the order -x-z, -x+z, +x+z, +x-z turns counter-clockwise about +Y.
    AddFace(*this, center - x - z, center - x + z, center + x + z, center + x - z, area);
}

void NavGeometry::AddBox(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents, NavArea area) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    for (int axis = 0; axis < 3; ++axis) {
        // u x v = n for the cyclic axis order, so a,b,c,d below turn counter-clockwise about +n.
        const glm::vec3 n = axes[axis] * halfExtents[axis];
        const glm::vec3 u = axes[(axis + 1) % 3] * halfExtents[(axis + 1) % 3];
        const glm::vec3 v = axes[(axis + 2) % 3] * halfExtents[(axis + 2) % 3];
        const glm::vec3 top = center + n;
        AddFace(*this, top - u - v, top + u - v, top + u + v, top - u + v, area);
        const glm::vec3 bottom = center - n;
        AddFace(*this, bottom - u - v, bottom - u + v, bottom + u + v, bottom + u - v, area);
    }
}

void NavGeometry::AddCapsule(glm::vec3 center, glm::quat rotation, float radius, float halfLength, NavArea area) {
    ASH_ASSERT(WellFormed(*this));
    if (!(radius > 0.f) || !(halfLength >= 0.f)) return;
    // Coarse on purpose: the voxels are ~0.2 m, so finer facets would only cost bake time.
    constexpr int kSegments = 12;
    constexpr int kRingsPerCap = 3;
    constexpr float kPi = 3.14159265358979f;
    const glm::vec3 axis = rotation * glm::vec3(0.f, 1.f, 0.f);
    const auto base = static_cast<uint32_t>(vertices.size());

    // Rows from the bottom pole to the top pole; each cap's equator row sits at the cylinder's end.
    std::vector<std::pair<float, float>> rows;  // (height along the axis, ring radius)
    for (int k = 0; k <= kRingsPerCap; ++k) {
        const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / kRingsPerCap;
        rows.emplace_back(-halfLength + radius * std::sin(a), radius * std::cos(a));
    }
    for (int k = 0; k <= kRingsPerCap; ++k) {
        const float a = 0.5f * kPi * static_cast<float>(k) / kRingsPerCap;
        rows.emplace_back(halfLength + radius * std::sin(a), radius * std::cos(a));
    }
    for (auto [height, ring] : rows)
        for (int j = 0; j < kSegments; ++j) {
            const float a = 2.f * kPi * static_cast<float>(j) / kSegments;
            vertices.push_back(center + rotation * glm::vec3(ring * std::cos(a), height, ring * std::sin(a)));
        }
    // Winding follows from the vertex order; checking against the outward direction keeps it right for
    // the degenerate pole rows as well.
    auto addOutward = [&](uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 pa = vertices[a], pb = vertices[b], pc = vertices[c];
        const glm::vec3 centroid = (pa + pb + pc) / 3.f;
        const float along = glm::clamp(glm::dot(centroid - center, axis), -halfLength, halfLength);
        const glm::vec3 outward = centroid - (center + axis * along);
        const glm::vec3 normal = glm::cross(pb - pa, pc - pa);
        if (glm::dot(normal, normal) <= 1e-12f) return;  // the band of a sphere's zero-length cylinder
        if (glm::dot(normal, outward) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
        areas.push_back(area);
    };
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int j = 0; j < kSegments; ++j) {
            const auto row = base + static_cast<uint32_t>(r * kSegments);
            const auto next = row + kSegments;
            const auto j0 = static_cast<uint32_t>(j), j1 = static_cast<uint32_t>((j + 1) % kSegments);
            // Pole rows have no ring; their fans need one triangle per segment, not two.
            if (rows[r].second > radius * 1e-3f) addOutward(row + j0, next + j0, row + j1);
            if (rows[r + 1].second > radius * 1e-3f) addOutward(row + j1, next + j0, next + j1);
        }
}

void NavGeometry::AddMesh(std::span<const glm::vec3> meshVertices, std::span<const uint32_t> meshIndices,
                          const glm::mat4& toWorld, NavArea area) {
    ASH_ASSERT(WellFormed(*this));
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const glm::vec3& v : meshVertices) vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1.f)));
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    const size_t triangleCount = meshIndices.size() / 3;
    for (size_t t = 0; t < triangleCount; ++t) {
        uint32_t idx[3];
        for (int k = 0; k < 3; ++k) idx[k] = Rebase(meshIndices[t * 3 + k], base, meshVertices.size());
        if (mirrored) std::swap(idx[1], idx[2]);
        indices.insert(indices.end(), {idx[0], idx[1], idx[2]});
        areas.push_back(area);
    }
}

void NavGeometry::Append(const NavGeometry& other) {
    ASH_ASSERT(WellFormed(*this) && WellFormed(other));
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) indices.push_back(Rebase(i, base, other.vertices.size()));
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

}  // namespace ash
