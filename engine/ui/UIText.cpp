#include "engine/ui/UIText.h"

#include "engine/render/RichText.h"
#include "engine/ui/UIFont.h"

#include <glm/common.hpp>

#include <cmath>

namespace ash {
namespace {

// Runs without a colour tag keep this impossible colour through parsing and layout, so drawing can tell them
// apart from tagged runs and give them the component's current colour.
constexpr glm::vec4 kBaseColor{-1.f};

TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
            return TextAlign::Center;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

TextVerticalAlign VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight:
            return TextVerticalAlign::Middle;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight:
            return TextVerticalAlign::Bottom;
        default:
            return TextVerticalAlign::Top;
    }
}

}  // namespace

bool UIText::KeyMatches(glm::vec2 box, float toScreen, const GlyphMetrics& metrics) const {
    const LayoutKey& k = _key;
    return _laidOut && k.text == text && k.fontSize == fontSize && k.bold == bold && k.alignment == alignment &&
           k.wrap == wrap && k.lineSpacing == lineSpacing && k.bestFit == bestFit && k.minSize == minSize &&
           k.maxSize == maxSize && k.richText == richText && k.box == box && k.toScreen == toScreen &&
           k.metrics == &metrics;
}

void UIText::Relayout(glm::vec2 box, float toScreen, const GlyphMetrics& metrics) const {
    // Field by field: assigning the text keeps the key's buffer, where a new key would allocate one.
    LayoutKey& k = _key;
    k.text.assign(text);
    k.fontSize = fontSize;
    k.bold = bold;
    k.alignment = alignment;
    k.wrap = wrap;
    k.lineSpacing = lineSpacing;
    k.bestFit = bestFit;
    k.minSize = minSize;
    k.maxSize = maxSize;
    k.richText = richText;
    k.box = box;
    k.toScreen = toScreen;
    k.metrics = &metrics;
    _laidOut = true;
    _quadsValid = false;
    ++_layoutCount;

    const TextStyle base{kBaseColor, fontSize, bold};
    if (richText) {
        ParseRichText(text, base, _styled);
    } else {
        SetPlainText(text, base, _styled);
    }
    // Tag sizes are canvas units like fontSize; the layout works in the pixels the glyphs are drawn at.
    for (StyledText::Span& span : _styled.spans) span.style.size *= toScreen;

    TextLayoutSettings settings;
    settings.box = box;
    settings.align = HorizontalOf(alignment);
    settings.verticalAlign = VerticalOf(alignment);
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    settings.bestFit = bestFit;
    settings.baseSize = fontSize * toScreen;
    settings.minSize = minSize * toScreen;
    settings.maxSize = maxSize * toScreen;
    if (_styled.spans.empty()) {
        _layout.glyphs.clear();
        _layout.extent = glm::vec2(0.f);
        _layout.lineCount = 0;
        _layout.scale = 1.f;
        _layout.overflow = false;
    } else {
        LayoutText(_styled, settings, metrics, _layoutBuffers, _layout);
    }
}

void UIText::BuildQuads(UIFont& font) const {
    // Taken before the glyphs are looked up: an atlas that starts afresh part-way leaves these quads stale,
    // and the next draw builds them again.
    _quadsGeneration = font.Generation();
    _quads.clear();
    for (const PlacedGlyph& g : _layout.glyphs) {
        UIGlyph glyph;
        if (!font.Find(g.codepoint, int(std::lround(g.size)), g.bold, glyph) || glyph.size.x <= 0 || glyph.size.y <= 0)
            continue;
        // Whole-pixel pens keep glyph edges crisp.
        const glm::vec2 min = glm::round(g.pen) + glm::vec2(glyph.offset);
        const bool base = g.color == kBaseColor;
        _quads.push_back(Quad{min, glm::vec2(glyph.size), glm::vec2(glyph.atlasPosition),
                              glm::vec2(glyph.atlasPosition + glyph.size), base ? glm::vec4(1.f) : g.color, base});
    }
    _quadsValid = true;
    _quadsFont = &font;
}

void UIText::Draw(UIDrawList& list, const Rect& rect, const UIDrawContext& context) const {
    if (!context.font || text.empty() || !(fontSize > 0.f) || !(context.toScreen > 0.f)) return;
    const float opacity = color.a * tint.a * context.alpha;
    if (!(opacity > 0.f)) return;

    UIFont& font = *context.font;
    const glm::vec2 box = rect.size * context.toScreen;
    if (!KeyMatches(box, context.toScreen, font.Metrics())) Relayout(box, context.toScreen, font.Metrics());
    if (!_quadsValid || _quadsFont != &font || _quadsGeneration != font.Generation()) BuildQuads(font);

    // The rectangle's top-left in the batch's space (y up there), on a whole pixel like the pens.
    const glm::vec2 origin = glm::round(glm::vec2(rect.min.x, rect.min.y + rect.size.y) * context.toScreen);
    const glm::vec4 baseColor = color * tint;
    const glm::vec4 fade{tint.r, tint.g, tint.b, opacity};
    for (const Quad& q : _quads) {
        glm::vec4 c = q.baseColor ? baseColor : q.color * fade;
        if (q.baseColor) c.a *= context.alpha;
        const float left = origin.x + q.min.x, right = left + q.size.x;
        const float top = origin.y - q.min.y, bottom = top - q.size.y;
        const UIDrawList::Vertex bl{{left, bottom}, {q.uvMin.x, q.uvMax.y}, c};
        const UIDrawList::Vertex br{{right, bottom}, {q.uvMax.x, q.uvMax.y}, c};
        const UIDrawList::Vertex tr{{right, top}, {q.uvMax.x, q.uvMin.y}, c};
        const UIDrawList::Vertex tl{{left, top}, {q.uvMin.x, q.uvMin.y}, c};
        list.Triangle(bl, br, tr);
        list.Triangle(bl, tr, tl);
    }
}

}  // namespace ash
