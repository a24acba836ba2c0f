/*
 * Turns tagged text into plain visible text plus style spans in one left-to-right pass. Open tags
 * sit on a stack: an accepted tag pushes or removes an entry, and the style in force is then
 * rebuilt from the base style and what is still open. Text is appended first and gets its span
 * only when a tag or the end of input closes the stretch, so closing must come before the style
 * changes. The variants that return runs or stripped text go through the same parser and so agree
 * on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include "engine/render/Color.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace ash {
namespace {

enum class TagKind : uint8_t { Color, Bold, Size };

using OpenTag = StyledText::OpenTag;

// Applied after a percentage is resolved, so nested percentages cannot climb past it: 200% inside
// size 600 would give 1200, and that tag stays literal text.
constexpr float kMaxSize = 1000.f;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because tolower is undefined for negative values, which
               // UTF-8 bytes above 0x7F become where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<TagKind> KindOf(std::string_view name) {
    if (EqualsIgnoreCase(name, "color")) return TagKind::Color;
    if (EqualsIgnoreCase(name, "b")) return TagKind::Bold;
    if (EqualsIgnoreCase(name, "size")) return TagKind::Size;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    // One matching pair of quotes is removed, and spaces inside it stay. The length check keeps a
    // lone quote from serving as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v.remove_prefix(1);
        v.remove_suffix(1);
    }
    return v;
}

std::optional<float> ParseSize(std::string_view v, float current) {
    bool percent = false;
    if (v.ends_with('%')) {
        percent = true;
        v.remove_suffix(1);
    } else if (v.size() > 2 && EqualsIgnoreCase(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    float number = 0.f;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    // The number must use up the whole value: "12abc" stops at 'a' and is rejected, and so is "12
    // px", which leaves "12 " once the suffix is gone.
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
    // With size 40 in force, "150%" gives 40 * 150 / 100 = 60.
    const float size = percent ? current * number / 100.f : number;
    if (!(size > 0.f) || size > kMaxSize) return std::nullopt;  // also rejects NaN
    return size;
}

// Replays the stack from the outermost tag inwards, so the innermost tag of a kind wins and
// removing it brings the outer one back without any saved styles. Sizes on the stack are already
// in pixels; percentages were resolved when their tag opened.
TextStyle StyleOf(const TextStyle& base, const std::vector<OpenTag>& open) {
    TextStyle style = base;
    for (const OpenTag& tag : open) {
        switch (TagKind(tag.kind)) {
            case TagKind::Color: style.color = tag.color; break;
            case TagKind::Bold: style.bold = true; break;
            case TagKind::Size: style.size = tag.size; break;
        }
    }
    return style;
}

/// Applies the tag whose text (between '<' and '>') is `body`; false when it is not a valid tag, and then
/// `open` is left as it was.
bool ApplyTag(std::string_view body, const TextStyle& current, std::vector<OpenTag>& open) {
    if (body.starts_with('/')) {
        const auto kind = KindOf(body.substr(1));
        if (!kind) return false;
        auto it = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& t) { return TagKind(t.kind) == *kind; });
        if (it == open.rend()) return false;
        // Converts the reverse iterator to the forward one for the same element. The entry may lie
        // below others: in "<b><color=red>x</b>" the bold entry goes and the colour stays open.
        open.erase(std::next(it).base());
        return true;
    }
    const size_t eq = body.find('=');
    // Without '=' the position is npos and substr yields the whole body, which is how "b" gets
    // here.
    const auto kind = KindOf(body.substr(0, eq));
    if (!kind) return false;
    if (*kind == TagKind::Bold) {
        if (eq != std::string_view::npos) return false;
        open.push_back({uint8_t(TagKind::Bold)});
        return true;
    }
    if (eq == std::string_view::npos) return false;
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (*kind == TagKind::Color) {
        const auto color = ParseColor(value);
        if (!color) return false;
        open.push_back({uint8_t(TagKind::Color), *color});
        return true;
    }
    const auto size = ParseSize(value, current.size);
    if (!size) return false;
    // The white colour only fills the field before the size; StyleOf does not read it for a size
    // tag.
    open.push_back({uint8_t(TagKind::Size), glm::vec4(1.f), *size});
    return true;
}

}  // namespace

void ParseRichText(std::string_view text, const TextStyle& base, StyledText& out) {
    out.text.clear();
    out.spans.clear();
    out.openTags.clear();
    TextStyle current = base;
    // The visible text is appended as it is read; `begin` is where the stretch in `current` started.
    uint32_t begin = 0;
    const auto close = [&] {
        const auto end = uint32_t(out.text.size());
        if (end == begin) return;
        // Tags that cancel out leave no seam: in "a<b></b>c" the second stretch has the style of
        // the first span, which is extended from 0..1 to 0..2.
        if (!out.spans.empty() && out.spans.back().style == current) {
            out.spans.back().end = end;
        } else {
            out.spans.push_back({begin, end, current});
        }
        begin = end;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Stops at either bracket, so in "1 < 2 <b>" the first '<' meets another '<' and stays
            // text, while the second still gets its turn as a tag.
            const size_t end = text.find_first_of("<>", i + 1);
            if (end != std::string_view::npos && text[end] == '>' &&
                ApplyTag(text.substr(i + 1, end - i - 1), current, out.openTags)) {
                // Must run before `current` changes, since the text gathered so far belongs to the
                // old style.
                close();
                current = StyleOf(base, out.openTags);
                i = end + 1;
                continue;
            }
        }
        // Plain text up to the next '<' in one append.
        const size_t next = std::min(text.find('<', i + 1), text.size());
        out.text.append(text.substr(i, next - i));
        i = next;
    }
    close();
}

void SetPlainText(std::string_view text, const TextStyle& style, StyledText& out) {
    out.text.assign(text);
    out.spans.clear();
    out.openTags.clear();
    if (!text.empty()) out.spans.push_back({0, uint32_t(text.size()), style});
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    StyledText styled;
    ParseRichText(text, base, styled);
    std::vector<TextRun> runs;
    runs.reserve(styled.spans.size());
    for (const StyledText::Span& span : styled.spans) runs.push_back({std::string(styled.SpanText(span)), span.style});
    return runs;
}

std::string StripRichText(std::string_view text) {
    StyledText styled;
    ParseRichText(text, TextStyle{}, styled);
    return std::move(styled.text);
}

}  // namespace ash
