#pragma once
#include "engine/render/TextLayout.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

/// Where text sits in its rectangle: vertically upper/middle/lower, horizontally left/center/right.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// A line or block of text in its rectangle. Sizes are canvas units (screen pixels at a scale of 1); glyphs are
/// rasterised at the pixel size they are shown at, so text stays sharp on any screen. With rich text on,
/// inline tags style parts of the text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, <b>, <size=N>
/// (N in canvas units); anything that is not a well-formed tag shows as written. Untagged text takes
/// `color`; the alpha of `color`, the tint and the group transparency also fade tagged colours.
///
/// The layout is kept between frames and only computed again when the text, its settings, the rectangle's
/// size or the canvas scale change; moving the text or changing its colour costs no new layout.
class UIText : public Graphic {
    ASH_COMPONENT(UIText)
    /// UTF-8.
    std::string text;
    float fontSize = 32.f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at spaces (and between CJK characters) to stay inside the rectangle's width.
    bool wrap = true;
    /// Multiplies the natural line height.
    float lineSpacing = 1.f;
    /// Ignores fontSize and picks the largest whole-pixel size in [minSize, maxSize] at which the text fits
    /// the rectangle (the minimum when nothing fits).
    bool bestFit = false;
    float minSize = 10.f;
    float maxSize = 64.f;
    bool richText = true;

    template <class F>
    static void Reflect(F& f) {
        Graphic::Reflect(f);
        ASH_FIELD(f, text);
        ASH_FIELD(f, fontSize);
        ASH_FIELD(f, bold);
        ASH_FIELD(f, alignment);
        ASH_FIELD(f, wrap);
        ASH_FIELD(f, lineSpacing);
        ASH_FIELD(f, bestFit);
        ASH_FIELD(f, minSize);
        ASH_FIELD(f, maxSize);
        ASH_FIELD(f, richText);
    }

    UITexture Texture() const override { return UITexture{UITexture::kGlyphAtlas, nullptr, true}; }
    void Draw(UIDrawList& list, const Rect& rect, const UIDrawContext& context) const override;

    /// The layout of the last draw, in pixels of the batch's space (y down from the rectangle's top-left):
    /// glyphs, extent, line count, best-fit scale and overflow. Empty before the first draw.
    const TextLayoutResult& LastLayout() const { return _layout; }
    /// How many times the text was laid out (tests and diagnostics).
    uint64_t LayoutCount() const { return _layoutCount; }

private:
    /// Everything the layout depends on, as of the last layout.
    struct LayoutKey {
        std::string text;
        float fontSize = 0.f;
        bool bold = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        float lineSpacing = 0.f;
        bool bestFit = false;
        float minSize = 0.f;
        float maxSize = 0.f;
        bool richText = false;
        glm::vec2 box{0.f};
        float toScreen = 0.f;
        const GlyphMetrics* metrics = nullptr;
    };
    /// One glyph's quad relative to the rectangle's top-left, pixels, y down.
    struct Quad {
        glm::vec2 min;
        glm::vec2 size;
        glm::vec2 uvMin;  // atlas texels
        glm::vec2 uvMax;
        glm::vec4 color;
        bool baseColor;  // untagged: drawn in the component's colour
    };

    bool KeyMatches(glm::vec2 box, float toScreen, const GlyphMetrics& metrics) const;
    void Relayout(glm::vec2 box, float toScreen, const GlyphMetrics& metrics) const;
    void BuildQuads(UIFont& font) const;

    mutable LayoutKey _key;
    mutable bool _laidOut = false;
    // Kept between layouts so that a text changing every frame (a timer, a hit-point figure) reuses their
    // memory instead of allocating.
    mutable StyledText _styled;
    mutable TextLayoutBuffers _layoutBuffers;
    mutable TextLayoutResult _layout;
    mutable std::vector<Quad> _quads;
    mutable bool _quadsValid = false;
    mutable const UIFont* _quadsFont = nullptr;
    mutable uint64_t _quadsGeneration = 0;
    mutable uint64_t _layoutCount = 0;
};

}  // namespace ash
