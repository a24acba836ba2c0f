#pragma once
// Camera-facing strips along polylines: the geometry of line renderers, as pure functions.
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace ash {

/// Stretch: the texture's u runs 0..1 over the whole line. Tile: it repeats every 1 / tilesPerUnit world
/// units, so the pattern keeps its size whatever the line's length.
enum class LineTextureMode : uint8_t { Stretch, Tile };

/// How a ribbon looks from its first point to its last. Width and colour are interpolated by distance along
/// the line.
struct RibbonStyle {
    float startWidth = 1.f;  ///< world units
    float endWidth = 1.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f};
    LineTextureMode textureMode = LineTextureMode::Stretch;
    /// Tile mode: texture repeats per world unit.
    float tilesPerUnit = 1.f;
    /// Added to every u: moving it scrolls the texture along the line (towards the start as it grows).
    float uOffset = 0.f;
};

/// Where the ribbon is seen from: it turns its face towards the viewer's position, or against the view
/// direction for an orthographic camera.
struct RibbonViewer {
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    bool orthographic = false;
};

/// The texture's u at `along` world units from the start of a line `length` units long.
float RibbonU(float along, float length, const RibbonStyle& style);

/// Appends the ribbon along `points` (world space) to `vertices` and `indices` (indices count from the
/// vertices already there). Each point gives two vertices, half its width either side of the line across
/// the view: the first (v = 0) on the side that is up on screen for a line running left to right, the
/// second (v = 1) opposite. Each segment gives two triangles. Normals face the viewer. Fewer than two
/// distinct points give nothing.
void BuildRibbon(std::span<const glm::vec3> points, const RibbonStyle& style, const RibbonViewer& viewer,
                 std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);

}  // namespace ash
