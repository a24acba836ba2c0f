#pragma once
#include "engine/render/TextLayout.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace ash {

/// One glyph's coverage in the text atlas and its place relative to the pen, in pixels.
struct UIGlyph {
    glm::ivec2 atlasPosition{0};  ///< top-left texel in the atlas
    glm::ivec2 size{0};           ///< 0 for glyphs with no pixels (spaces)
    glm::ivec2 offset{0};         ///< from the pen (baseline origin) to the bitmap's top-left, y down
};

/// The font of the user interface as its text needs it: measurements for layout, and glyphs packed into the
/// one coverage atlas that the drawing layer binds for coverage batches. The game implements it over the
/// system fonts (with fallback faces for other scripts); tests use a fixed-advance fake. Main thread only.
class UIFont {
public:
    virtual ~UIFont() = default;

    /// Measurements in pixels. Valid as long as the font.
    virtual const GlyphMetrics& Metrics() const = 0;
    /// The glyph at a whole-pixel size, packed on first use. False when it cannot be placed at all.
    virtual bool Find(char32_t codepoint, int size, bool bold, UIGlyph& out) = 0;
    /// Changes whenever earlier placements stop being valid (the atlas was started afresh); geometry built
    /// from older placements must be built again.
    virtual uint64_t Generation() const = 0;
};

}  // namespace ash
