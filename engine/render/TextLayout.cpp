/*
 * Breaks styled text into lines, measures them and places each visible glyph in a box. The text is
 * decoded once into characters that remember their span; lines are then index ranges over that
 * list, so breaking can be repeated at different scales without decoding again. Best fit searches
 * for a scale by trial line breaks, and the final placement breaks the lines once more at the
 * chosen scale. Characters and lines live in buffers owned by the caller, which each layout
 * overwrites.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

using Char = TextLayoutBuffers::Char;
using Line = TextLayoutBuffers::Line;

// 0x3000 also falls in a range of BreaksAnywhere, but BreakLines tests for spaces first, so it is
// treated as a space.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

/// Scripts written without spaces between words: a line may break next to any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, kana, CJK symbols, ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);   // ideograph extensions
}

/// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0x300D: case 0x300F:
        case 0xFF09: case 0x3009: case 0x300B: case 0x30FC: case ',': case '.': case '!': case '?': case ')':
            return true;
        default:
            return false;
    }
}

// The work of one layout. It holds references to the caller's text, settings and buffers, so it
// must not outlive the call that creates it.
class Layout {
public:
    Layout(const StyledText& text, const TextLayoutSettings& settings, const GlyphMetrics& metrics,
           TextLayoutBuffers& buffers)
        : _spans(text.spans), _settings(settings), _metrics(metrics), _chars(buffers.chars), _lines(buffers.lines) {
        _chars.clear();
        for (uint32_t r = 0; r < _spans.size(); ++r) {
            const std::string_view span = text.SpanText(_spans[r]);
            // DecodeUtf8 moves `pos` forward, which is what advances this loop.
            for (size_t pos = 0; pos < span.size();) _chars.push_back({DecodeUtf8(span, pos), r});
        }
    }

    void Run(TextLayoutResult& out) {
        if (!_settings.bestFit) return Place(1.f, out);
        // The fallback avoids dividing by zero when no base size is set.
        const float base = _settings.baseSize > 0.f ? _settings.baseSize : 1.f;
        // Rounding inwards keeps the whole-pixel sizes inside the range: 10.2 to 64.9 searches 11
        // to 64. If no whole size lies between, `hi` is raised to `lo` and that single size is
        // tried.
        int lo = std::max(1, int(std::ceil(_settings.minSize)));
        int hi = std::max(lo, int(std::floor(_settings.maxSize)));
        if (!Fits(float(lo) / base)) {
            Place(float(lo) / base, out);
            out.overflow = true;
            return;
        }
        while (lo < hi) {  // largest size that fits; lo always fits
            // Rounds up so that the range shrinks at each step: with lo = 10 and hi = 11 it tries
            // 11, whereas rounding down would try 10 again and loop forever. From 10 to 64 the
            // first try is 37.
            const int mid = lo + (hi - lo + 1) / 2;
            if (Fits(float(mid) / base)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        // Lines must be broken again here, because the last trial may have been a size that did
        // not fit.
        Place(float(lo) / base, out);
    }

private:
    const TextStyle& StyleOf(const Char& c) const { return _spans[c.span].style; }
    float Size(const Char& c, float scale) const { return StyleOf(c).size * scale; }
    bool Bold(const Char& c) const { return StyleOf(c).bold; }

    // Advance of a character including kerning against the one before it. The first character of a
    // line gets no kerning, so the result depends on where the line starts.
    float Advance(size_t i, size_t lineBegin, float scale) const {
        const Char& c = _chars[i];
        float advance = _metrics.Advance(c.codepoint, Size(c, scale), Bold(c));
        if (i > lineBegin) {
            const Char& p = _chars[i - 1];
            // Kerning crosses a span border when size and weight match, so a mere change of colour
            // does not shift the glyphs.
            if (p.span == c.span || (StyleOf(p).size == StyleOf(c).size && Bold(p) == Bold(c)))
                advance += _metrics.Kerning(p.codepoint, c.codepoint, Size(c, scale), Bold(c));
        }
        return advance;
    }

    float Width(const Line& line, float scale) const {
        float x = 0.f;
        for (size_t i = line.begin; i < line.end; ++i) x += Advance(i, line.begin, scale);
        return x;
    }

    size_t SkipSpaces(size_t i) const {
        while (i < _chars.size() && IsSpace(_chars[i].codepoint)) ++i;
        return i;
    }

    size_t TrimEnd(size_t begin, size_t end) const {
        while (end > begin && IsSpace(_chars[end - 1].codepoint)) --end;
        return end;
    }

    void AddLine(size_t begin, size_t end) { _lines.push_back({begin, end, 0.f, {}}); }

    /// Fills the line list with where lines start and end at this scale, then their widths and heights.
    void BreakLines(float scale) {
        _lines.clear();
        // With 0 as the limit, only '\n' starts a new line.
        const float maxWidth = _settings.wrap ? _settings.box.x : 0.f;
        size_t begin = 0;
        size_t i = 0;
        float x = 0.f;
        // Latest place where the line may break: it would end at `breakEnd` and the next would
        // start from `breakNext`. They differ by one at a space and are equal next to an
        // ideograph.
        size_t breakEnd = 0, breakNext = 0;
        bool canBreak = false;
        while (i < _chars.size()) {
            const char32_t cp = _chars[i].codepoint;
            // The newline itself belongs to no line. One at the very end of the text still leads
            // to a final empty line, added after the loop.
            if (cp == '\n') {
                AddLine(begin, TrimEnd(begin, i));
                begin = i + 1, i = begin, x = 0.f, canBreak = false;
                continue;
            }
            if (IsSpace(cp)) {
                // Spaces hang past the edge instead of wrapping; the line may end before them.
                if (i > begin) breakEnd = i, breakNext = i + 1, canBreak = true;
                x += Advance(i, begin, scale);
                ++i;
                continue;
            }
            // Allows a break before this character. It is recorded before the width test, so it
            // can be used at once if this very character does not fit.
            if (BreaksAnywhere(cp) && i > begin && !NoBreakBefore(cp)) breakEnd = i, breakNext = i, canBreak = true;
            const float advance = Advance(i, begin, scale);
            // Requiring i > begin puts at least one character on every wrapped line, so a box
            // narrower than a glyph cannot stall the loop. The small tolerance absorbs rounding
            // errors.
            if (maxWidth > 0.f && x + advance > maxWidth + 1e-3f && i > begin) {
                if (canBreak) {
                    AddLine(begin, TrimEnd(begin, breakEnd));
                    begin = SkipSpaces(breakNext);
                } else {
                    AddLine(begin, i);
                    begin = i;
                }
                // Goes back to the new line's start and measures from there, since characters
                // after the break were counted in the old line's width.
                i = begin, x = 0.f, canBreak = false;
                continue;
            }
            x += advance;
            // Recorded only now that the character has been accepted, so a line ending after it is
            // known to fit.
            if (BreaksAnywhere(cp) && i + 1 < _chars.size() && !NoBreakBefore(_chars[i + 1].codepoint))
                breakEnd = i + 1, breakNext = i + 1, canBreak = true;
            ++i;
        }
        // Runs for empty text too, so a layout has at least one line.
        AddLine(begin, TrimEnd(begin, _chars.size()));
        for (Line& line : _lines) {
            // Measured afresh because the running `x` also counted trailing spaces that were
            // trimmed.
            line.width = Width(line, scale);
            line.metrics = LineOf(line, scale);
        }
    }

    LineMetrics LineOf(const Line& line, float scale) const {
        LineMetrics m{};
        bool any = false;
        for (size_t i = line.begin; i < line.end; ++i) {
            const LineMetrics c = _metrics.Line(Size(_chars[i], scale));
            // Each measure takes its own maximum, so a line of mixed sizes has room for its
            // tallest ascent and its deepest descent.
            m.ascent = std::max(m.ascent, c.ascent);
            m.descent = std::max(m.descent, c.descent);
            m.lineGap = std::max(m.lineGap, c.lineGap);
            any = true;
        }
        // An empty line has no characters to measure, so it takes the first span's size, or the
        // base size without spans; blank lines thus keep a height.
        if (!any) {
            const float size = (_spans.empty() ? _settings.baseSize : _spans.front().style.size) * scale;
            m = _metrics.Line(size);
        }
        return m;
    }

    float LineHeight(const LineMetrics& m) const {
        return (m.ascent + m.descent + m.lineGap) * std::max(_settings.lineSpacing, 0.f);
    }

    // Leaves the trial's lines in the shared list, so a caller must not take them for the final
    // layout.
    bool Fits(float scale) {
        BreakLines(scale);
        float height = 0.f, width = 0.f;
        for (const Line& line : _lines) {
            width = std::max(width, line.width);
            height += LineHeight(line.metrics);
        }
        return FitsBox(width, height);
    }

    bool FitsBox(float width, float height) const {
        const bool w = _settings.box.x <= 0.f || width <= _settings.box.x + 1e-3f;
        const bool h = _settings.box.y <= 0.f || height <= _settings.box.y + 1e-3f;
        return w && h;
    }

    void Place(float scale, TextLayoutResult& result) {
        result.glyphs.clear();
        result.scale = scale;
        BreakLines(scale);
        float height = 0.f, widest = 0.f;
        for (const Line& line : _lines) {
            widest = std::max(widest, line.width);
            height += LineHeight(line.metrics);
        }
        result.extent = {widest, height};
        result.lineCount = int(_lines.size());
        result.overflow = !FitsBox(widest, height);

        const float alignFactor = _settings.align == TextAlign::Left ? 0.f : _settings.align == TextAlign::Center ? 0.5f : 1.f;
        const float vFactor = _settings.verticalAlign == TextVerticalAlign::Top      ? 0.f
                              : _settings.verticalAlign == TextVerticalAlign::Middle ? 0.5f
                                                                                     : 1.f;
        // Without a box width, lines are aligned against the widest of them.
        const float boxWidth = _settings.box.x > 0.f ? _settings.box.x : widest;
        // Negative when the text is taller than the box: a height of 120 in a box of 100 starts at
        // -10 for Middle and -20 for Bottom.
        float y = _settings.box.y > 0.f ? (_settings.box.y - height) * vFactor : 0.f;
        for (const Line& line : _lines) {
            // Line spacing scales the ascent as well, so it also moves the first baseline: an
            // ascent of 20 at spacing 2 puts it 40 below the top.
            const float baseline = y + line.metrics.ascent * std::max(_settings.lineSpacing, 0.f);
            float x = (boxWidth - line.width) * alignFactor;
            for (size_t i = line.begin; i < line.end; ++i) {
                const Char& c = _chars[i];
                const float advance = Advance(i, line.begin, scale);
                // Subtracting the plain advance leaves just the kerning, which has to shift the
                // pen before the glyph is recorded. The plain advance follows afterwards, so both
                // together add up to the line's width.
                if (i > line.begin) x += advance - _metrics.Advance(c.codepoint, Size(c, scale), Bold(c));  // kerning
                // Spaces and control characters give no glyph but still move the pen below.
                if (!IsSpace(c.codepoint) && c.codepoint >= 0x20)
                    result.glyphs.push_back({c.codepoint, {x, baseline}, Size(c, scale), Bold(c), StyleOf(c).color});
                x += _metrics.Advance(c.codepoint, Size(c, scale), Bold(c));
            }
            y += LineHeight(line.metrics);
        }
    }

    std::span<const StyledText::Span> _spans;
    const TextLayoutSettings& _settings;
    const GlyphMetrics& _metrics;
    // References to the caller's vectors: clearing them keeps their capacity for the next layout.
    std::vector<Char>& _chars;
    std::vector<Line>& _lines;
};

}  // namespace

void LayoutText(const StyledText& text, const TextLayoutSettings& settings, const GlyphMetrics& metrics,
                TextLayoutBuffers& buffers, TextLayoutResult& out) {
    Layout(text, settings, metrics, buffers).Run(out);
}

// Joins the runs into one text with matching byte offsets, so that both overloads share one path.
TextLayoutResult LayoutText(std::span<const TextRun> runs, const TextLayoutSettings& settings,
                            const GlyphMetrics& metrics) {
    StyledText styled;
    for (const TextRun& run : runs) {
        const auto begin = uint32_t(styled.text.size());
        styled.text += run.text;
        styled.spans.push_back({begin, uint32_t(styled.text.size()), run.style});
    }
    TextLayoutBuffers buffers;
    TextLayoutResult result;
    LayoutText(styled, settings, metrics, buffers, result);
    return result;
}

TextLayoutResult LayoutRichText(std::string_view richText, const TextStyle& style, TextLayoutSettings settings,
                                const GlyphMetrics& metrics) {
    // Ties the scale to this style: with size 32 and a best fit of 16 the scale is 0.5, and a run
    // tagged as 48 is drawn at 24. `settings` is a copy, so the caller's stays as it was.
    settings.baseSize = style.size;
    StyledText styled;
    ParseRichText(richText, style, styled);
    TextLayoutBuffers buffers;
    TextLayoutResult result;
    LayoutText(styled, settings, metrics, buffers, result);
    return result;
}

}  // namespace ash
