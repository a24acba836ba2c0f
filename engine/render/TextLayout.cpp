#include "engine/render/TextLayout.h"

#include "engine/render/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

struct Char {
    char32_t cp;
    uint32_t run;
};

struct LineRange {
    size_t begin;
    size_t end;  // exclusive; trailing spaces not included
};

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

class Layout {
public:
    Layout(std::span<const TextRun> runs, const TextLayoutSettings& settings, const GlyphMetrics& metrics)
        : _runs(runs), _settings(settings), _metrics(metrics) {
        for (uint32_t r = 0; r < runs.size(); ++r) {
            const std::string& text = runs[r].text;
            for (size_t pos = 0; pos < text.size();) _chars.push_back({DecodeUtf8(text, pos), r});
        }
    }

    TextLayoutResult Run() {
        if (!_settings.bestFit) return Place(1.f);
        const float base = _settings.baseSize > 0.f ? _settings.baseSize : 1.f;
        int lo = std::max(1, int(std::ceil(_settings.minSize)));
        int hi = std::max(lo, int(std::floor(_settings.maxSize)));
        if (!Fits(float(lo) / base)) {
            TextLayoutResult r = Place(float(lo) / base);
            r.overflow = true;
            return r;
        }
        while (lo < hi) {  // largest size that fits; lo always fits
            const int mid = lo + (hi - lo + 1) / 2;
            if (Fits(float(mid) / base)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        return Place(float(lo) / base);
    }

private:
    float Size(const Char& c, float scale) const { return _runs[c.run].style.size * scale; }
    bool Bold(const Char& c) const { return _runs[c.run].style.bold; }

    float Advance(size_t i, size_t lineBegin, float scale) const {
        const Char& c = _chars[i];
        float advance = _metrics.Advance(c.cp, Size(c, scale), Bold(c));
        if (i > lineBegin) {
            const Char& p = _chars[i - 1];
            if (p.run == c.run || (_runs[p.run].style.size == _runs[c.run].style.size && Bold(p) == Bold(c)))
                advance += _metrics.Kerning(p.cp, c.cp, Size(c, scale), Bold(c));
        }
        return advance;
    }

    float Width(const LineRange& line, float scale) const {
        float x = 0.f;
        for (size_t i = line.begin; i < line.end; ++i) x += Advance(i, line.begin, scale);
        return x;
    }

    size_t SkipSpaces(size_t i) const {
        while (i < _chars.size() && IsSpace(_chars[i].cp)) ++i;
        return i;
    }

    static size_t TrimEnd(const std::vector<Char>& chars, size_t begin, size_t end) {
        while (end > begin && IsSpace(chars[end - 1].cp)) --end;
        return end;
    }

    std::vector<LineRange> BreakLines(float scale) const {
        std::vector<LineRange> lines;
        const float maxWidth = _settings.wrap ? _settings.box.x : 0.f;
        size_t begin = 0;
        size_t i = 0;
        float x = 0.f;
        size_t breakEnd = 0, breakNext = 0;
        bool canBreak = false;
        while (i < _chars.size()) {
            const char32_t cp = _chars[i].cp;
            if (cp == '\n') {
                lines.push_back({begin, TrimEnd(_chars, begin, i)});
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
            if (BreaksAnywhere(cp) && i > begin && !NoBreakBefore(cp)) breakEnd = i, breakNext = i, canBreak = true;
            const float advance = Advance(i, begin, scale);
            if (maxWidth > 0.f && x + advance > maxWidth + 1e-3f && i > begin) {
                if (canBreak) {
                    lines.push_back({begin, TrimEnd(_chars, begin, breakEnd)});
                    begin = SkipSpaces(breakNext);
                } else {
                    lines.push_back({begin, i});
                    begin = i;
                }
                i = begin, x = 0.f, canBreak = false;
                continue;
            }
            x += advance;
            if (BreaksAnywhere(cp) && i + 1 < _chars.size() && !NoBreakBefore(_chars[i + 1].cp))
                breakEnd = i + 1, breakNext = i + 1, canBreak = true;
            ++i;
        }
        lines.push_back({begin, TrimEnd(_chars, begin, _chars.size())});
        return lines;
    }

    LineMetrics LineOf(const LineRange& line, float scale) const {
        LineMetrics m{};
        bool any = false;
        for (size_t i = line.begin; i < line.end; ++i) {
            const LineMetrics c = _metrics.Line(Size(_chars[i], scale));
            m.ascent = std::max(m.ascent, c.ascent);
            m.descent = std::max(m.descent, c.descent);
            m.lineGap = std::max(m.lineGap, c.lineGap);
            any = true;
        }
        if (!any) {
            const float size = (_runs.empty() ? _settings.baseSize : _runs.front().style.size) * scale;
            m = _metrics.Line(size);
        }
        return m;
    }

    float LineHeight(const LineMetrics& m) const {
        return (m.ascent + m.descent + m.lineGap) * std::max(_settings.lineSpacing, 0.f);
    }

    bool Fits(float scale) const {
        float height = 0.f, width = 0.f;
        for (const LineRange& line : BreakLines(scale)) {
            width = std::max(width, Width(line, scale));
            height += LineHeight(LineOf(line, scale));
        }
        return FitsBox(width, height);
    }

    bool FitsBox(float width, float height) const {
        const bool w = _settings.box.x <= 0.f || width <= _settings.box.x + 1e-3f;
        const bool h = _settings.box.y <= 0.f || height <= _settings.box.y + 1e-3f;
        return w && h;
    }

    TextLayoutResult Place(float scale) const {
        TextLayoutResult result;
        result.scale = scale;
        const std::vector<LineRange> lines = BreakLines(scale);
        std::vector<float> widths;
        std::vector<LineMetrics> metrics;
        float height = 0.f, widest = 0.f;
        for (const LineRange& line : lines) {
            widths.push_back(Width(line, scale));
            metrics.push_back(LineOf(line, scale));
            widest = std::max(widest, widths.back());
            height += LineHeight(metrics.back());
        }
        result.extent = {widest, height};
        result.lineCount = int(lines.size());
        result.overflow = !FitsBox(widest, height);

        const float alignFactor = _settings.align == TextAlign::Left ? 0.f : _settings.align == TextAlign::Center ? 0.5f : 1.f;
        const float vFactor = _settings.verticalAlign == TextVerticalAlign::Top      ? 0.f
                              : _settings.verticalAlign == TextVerticalAlign::Middle ? 0.5f
                                                                                     : 1.f;
        const float boxWidth = _settings.box.x > 0.f ? _settings.box.x : widest;
        float y = _settings.box.y > 0.f ? (_settings.box.y - height) * vFactor : 0.f;
        for (size_t l = 0; l < lines.size(); ++l) {
            const float baseline = y + metrics[l].ascent * std::max(_settings.lineSpacing, 0.f);
            float x = (boxWidth - widths[l]) * alignFactor;
            for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
                const Char& c = _chars[i];
                const float advance = Advance(i, lines[l].begin, scale);
                if (i > lines[l].begin) x += advance - _metrics.Advance(c.cp, Size(c, scale), Bold(c));  // kerning
                if (!IsSpace(c.cp) && c.cp >= 0x20)
                    result.glyphs.push_back({c.cp, {x, baseline}, Size(c, scale), Bold(c), _runs[c.run].style.color});
                x += _metrics.Advance(c.cp, Size(c, scale), Bold(c));
            }
            y += LineHeight(metrics[l]);
        }
        return result;
    }

    std::span<const TextRun> _runs;
    const TextLayoutSettings& _settings;
    const GlyphMetrics& _metrics;
    std::vector<Char> _chars;
};

}  // namespace

TextLayoutResult LayoutText(std::span<const TextRun> runs, const TextLayoutSettings& settings,
                            const GlyphMetrics& metrics) {
    return Layout(runs, settings, metrics).Run();
}

TextLayoutResult LayoutRichText(std::string_view richText, const TextStyle& style, TextLayoutSettings settings,
                                const GlyphMetrics& metrics) {
    settings.baseSize = style.size;
    const std::vector<TextRun> runs = ParseRichText(richText, style);
    return LayoutText(runs, settings, metrics);
}

}  // namespace ash
