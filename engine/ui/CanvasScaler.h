#pragma once
#include <glm/vec2.hpp>

namespace ash {

/// How a canvas designed at a reference resolution maps onto the real screen: a uniform scale that matches
/// the width (match 0), the height (match 1) or a logarithmic mix in between, so layouts keep their look on
/// other aspect ratios.
struct CanvasScaler {
    /// The size the layout was designed at, set by the application; zero: canvas units are screen pixels.
    glm::vec2 referenceResolution{0.f, 0.f};
    float match = 0.5f;

    /// Screen pixels per canvas unit.
    float ScaleFactor(glm::vec2 screenPixels) const;
    /// The canvas size in canvas units for this screen.
    glm::vec2 CanvasSize(glm::vec2 screenPixels) const { return screenPixels / ScaleFactor(screenPixels); }
};

}  // namespace ash
