#pragma once
// Geometry of a filled image: the part of a rectangle that a fill amount shows, as triangles with texture
// coordinates. Pure functions, shared by the image component and its tests.
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <vector>

namespace ash {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Horizontal: Left/Right; vertical: Bottom/Top; radial: the side the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

struct FillSettings {
    FillMethod method = FillMethod::None;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1.f;      // 0..1, clamped
    bool clockwise = true;   // radial only
};

struct FillVertex {
    glm::vec2 position;
    glm::vec2 uv;
};

/// Appends the visible triangles (three vertices each) of `rect` with texture coordinates `uv` (min, size).
void BuildFill(const Rect& rect, const Rect& uv, const FillSettings& fill, std::vector<FillVertex>& out);

/// Area covered by triangles (for tests and diagnostics).
float TrianglesArea(const std::vector<FillVertex>& triangles);

}  // namespace ash
