#pragma once
// Line breaking, alignment and best-fit sizing of styled text. Pure: glyph measurements come through
// GlyphMetrics, so layouts can be computed (and tested) without a font file or a GPU.
#include "engine/render/RichText.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ash {

struct LineMetrics {
    float ascent = 0.f;   ///< above the baseline, pixels
    float descent = 0.f;  ///< below the baseline, pixels (positive)
    float lineGap = 0.f;
};

/// Horizontal measurements of glyphs at a size in pixels.
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    virtual float Advance(char32_t codepoint, float size, bool bold) const = 0;
    virtual float Kerning(char32_t previous, char32_t next, float size, bool bold) const = 0;
    virtual LineMetrics Line(float size) const = 0;
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextLayoutSettings {
    /// The layout box in pixels. A width of 0 is unbounded (no wrapping); a height of 0 is unbounded.
    glm::vec2 box{0.f};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    /// Break lines at spaces (and between CJK characters) to stay inside the box width; a word longer than
    /// the width is broken between characters.
    bool wrap = true;
    /// Multiplies the natural line height.
    float lineSpacing = 1.f;
    /// Best fit: the largest base size in [minSize, maxSize] (whole pixels) whose layout fits the box;
    /// every run's size scales with it. The runs' sizes are relative to `baseSize`.
    bool bestFit = false;
    float baseSize = 32.f;
    float minSize = 10.f;
    float maxSize = 64.f;
};

/// A visible glyph: `pen` is its baseline origin in pixels from the box's top-left (y down).
struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::vec2 pen{0.f};
    float size = 0.f;
    bool bold = false;
    glm::vec4 color{1.f};
};

struct TextLayoutResult {
    /// Visible glyphs only (no spaces, no line breaks), in text order.
    std::vector<PlacedGlyph> glyphs;
    /// Width of the widest line and the height of all lines, pixels.
    glm::vec2 extent{0.f};
    int lineCount = 0;
    /// Scale applied to the runs' sizes (1 unless best fit changed it).
    float scale = 1.f;
    /// The text does not fit the box (even at the minimum size, with best fit).
    bool overflow = false;
};

/// Working memory of a layout. A caller that lays text out again and again keeps one (with its
/// TextLayoutResult) so that layouts allocate nothing once the buffers have grown to the text's size.
struct TextLayoutBuffers {
    struct Char {
        char32_t codepoint;
        uint32_t span;
    };
    struct Line {
        size_t begin;
        size_t end;  ///< exclusive; trailing spaces not included
        float width;
        LineMetrics metrics;
    };
    std::vector<Char> chars;
    std::vector<Line> lines;
};

/// Lays out `text` into `out`, replacing what it held but keeping its glyph list's memory.
void LayoutText(const StyledText& text, const TextLayoutSettings& settings, const GlyphMetrics& metrics,
                TextLayoutBuffers& buffers, TextLayoutResult& out);

TextLayoutResult LayoutText(std::span<const TextRun> runs, const TextLayoutSettings& settings,
                            const GlyphMetrics& metrics);

/// Parses rich text in `style` (its size becomes the best-fit base size) and lays it out.
TextLayoutResult LayoutRichText(std::string_view richText, const TextStyle& style, TextLayoutSettings settings,
                                const GlyphMetrics& metrics);

}  // namespace ash
