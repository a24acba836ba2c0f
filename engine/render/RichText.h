#pragma once
// Inline style tags in display text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, <b>, <size=N>.
// The parser is a pure function so the UI toolkit, tests and tools can use it without a GPU.
#include <glm/vec4.hpp>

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
