#pragma once
// Inline style tags in display text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, <b>, <size=N>.
// The parser is a pure function so the UI toolkit, tests and tools can use it without a GPU.
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

struct TextStyle {
    glm::vec4 color{1.f};
    /// Font size in pixels (the em size).
    float size = 32.f;
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

/// A stretch of text (UTF-8, tags removed) drawn in one style.
struct TextRun {
    std::string text;
    TextStyle style;
};

/// Rich text parsed into buffers that are kept between parses: the visible text and the stretches of it in one
/// style. Parsing into the same StyledText again (a counter changing every frame) allocates nothing once its
/// buffers have grown to the text's size.
struct StyledText {
    struct Span {
        uint32_t begin = 0;  ///< byte offsets into `text`, end exclusive
        uint32_t end = 0;
        TextStyle style;
    };
    struct OpenTag {
        uint8_t kind = 0;
        glm::vec4 color{1.f};
        float size = 0.f;
    };

    /// UTF-8, tags removed.
    std::string text;
    /// In order, covering `text`; adjacent spans never share a style and none is empty.
    std::vector<Span> spans;
    /// The parser's stack of open tags, kept only so that its memory is reused.
    std::vector<OpenTag> openTags;

    std::string_view SpanText(const Span& span) const {
        return std::string_view(text).substr(span.begin, span.end - span.begin);
    }
};

/// Parses rich text (the tags of ParseRichText below) into `out`, replacing what it held.
void ParseRichText(std::string_view text, const TextStyle& base, StyledText& out);
/// Puts `text` into `out` as written, in one style (no span when it is empty).
void SetPlainText(std::string_view text, const TextStyle& style, StyledText& out);

/// Splits rich text into runs of equal style, in order; adjacent runs never share a style and none is empty.
///
/// Tags (names case-insensitive, values may be quoted):
///   <color=V> ... </color>  V is "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (see ParseColor)
///   <b> ... </b>            bold
///   <size=N> ... </size>    N pixels, "Npx", or "N%" of the size in force; 0 < result <= 1000
/// Tags nest; a closing tag ends the innermost open tag of its kind, even when tags overlap. Tags left open
/// run to the end of the text. Anything else between '<' and '>' - an unknown tag, a bad value, a closing tag
/// with nothing of its kind open, a '<' with no '>' - is kept as literal text.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

/// The visible text only (the concatenated runs).
std::string StripRichText(std::string_view text);

}  // namespace ash
