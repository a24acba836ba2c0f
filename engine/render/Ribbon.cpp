/*
 * Turns a polyline into a flat strip of triangles that faces the viewer, appended to the caller's
 * vertex and index vectors. A first pass measures the total length; a second walks the points,
 * placing two vertices across the line at each, with width, colour and u driven by distance
 * travelled rather than point index. Triangles then join neighbouring pairs. Because the strip
 * depends on the viewer's position or direction, it must be rebuilt when either changes.
 */
#include "engine/render/Ribbon.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace ash {
namespace {

// Compared with a squared length, so vectors no longer than about 1e-6 count as zero.
constexpr float kTiny = 1e-12f;

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length2 = glm::dot(v, v);
    return length2 > kTiny ? v / std::sqrt(length2) : glm::vec3(0.f);
}

/// Any unit vector across `tangent`.
glm::vec3 AnyPerpendicular(glm::vec3 tangent) {
    // Switching axis when the tangent is nearly vertical keeps the cross product well away from
    // zero.
    const glm::vec3 other = std::abs(tangent.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    return SafeNormalize(glm::cross(other, tangent));
}

}  // namespace

float RibbonU(float along, float length, const RibbonStyle& style) {
    // With 3 units travelled of 12, tiling at 2 per unit gives u = 6; otherwise u = 0.25, before
    // the offset.
    const float u = style.textureMode == LineTextureMode::Tile ? along * style.tilesPerUnit
                                                               : (length > 0.f ? along / length : 0.f);
    return u + style.uOffset;
}

void BuildRibbon(std::span<const glm::vec3> points, const RibbonStyle& style, const RibbonViewer& viewer,
                 std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    const size_t n = points.size();
    if (n < 2) return;
    float length = 0.f;
    for (size_t i = 1; i < n; ++i) length += glm::distance(points[i - 1], points[i]);
    if (length <= 0.f) return;

    // Indices start after the vertices already present, so several ribbons can share the same
    // vectors.
    const auto base = uint32_t(vertices.size());
    float along = 0.f;
    glm::vec3 previousSide(0.f);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += glm::distance(points[i - 1], points[i]);
        // The tangent averages the directions of the nearest non-empty segments on either side, so repeated
        // points neither break the strip nor twist it.
        glm::vec3 before(0.f), after(0.f);
        for (size_t j = i; j > 0 && before == glm::vec3(0.f); --j) before = SafeNormalize(points[j] - points[j - 1]);
        for (size_t j = i; j + 1 < n && after == glm::vec3(0.f); ++j) after = SafeNormalize(points[j + 1] - points[j]);
        glm::vec3 tangent = SafeNormalize(before + after);
        if (tangent == glm::vec3(0.f)) tangent = after != glm::vec3(0.f) ? after : before;  // a full turn back

        const glm::vec3 toViewer =
            viewer.orthographic ? -SafeNormalize(viewer.forward) : SafeNormalize(viewer.position - points[i]);
        glm::vec3 side = SafeNormalize(glm::cross(tangent, toViewer));
        // Seen end-on the line has no across direction: keep the previous one, or take any.
        if (side == glm::vec3(0.f)) side = previousSide != glm::vec3(0.f) ? previousSide : AnyPerpendicular(tangent);
        previousSide = side;

        const float f = along / length;
        const float halfWidth = 0.5f * glm::mix(style.startWidth, style.endWidth, f);
        const glm::vec4 color = glm::mix(style.startColor, style.endColor, f);
        const float u = RibbonU(along, length, style);
        const glm::vec3 normal = toViewer != glm::vec3(0.f) ? toViewer : glm::cross(side, tangent);
        vertices.push_back({points[i] + side * halfWidth, normal, {u, 0.f}, color});
        vertices.push_back({points[i] - side * halfWidth, normal, {u, 1.f}, color});
    }
    // Counter-clockwise as the viewer sees them: with base 10, i = 1 gives 12, 14, 13 and 13, 14,
    // 15.
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
        const uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

}  // namespace ash
