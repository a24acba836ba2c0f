/*
 * Converts colour text and packed integers into float RGBA. ParseColor trims the text, then either
 * decodes hex digits itself or hands a name to NamedColor, which scans a fixed table of packed
 * values and unpacks the match through ColorFromRgba8. Bad input comes back as nullopt.
 */
#include "engine/render/Color.h"

#include <array>
#include <cctype>

namespace ash {
namespace {

struct Named {
    std::string_view name;
    uint32_t rgba;
};

constexpr std::array kNamed{
    Named{"black", 0x000000ff},     Named{"white", 0xffffffff},   Named{"red", 0xff0000ff},
    Named{"green", 0x008000ff},     Named{"blue", 0x0000ffff},    Named{"yellow", 0xffff00ff},
    Named{"orange", 0xffa500ff},    Named{"purple", 0x800080ff},  Named{"cyan", 0x00ffffff},
    Named{"aqua", 0x00ffffff},      Named{"magenta", 0xff00ffff}, Named{"fuchsia", 0xff00ffff},
    Named{"grey", 0x808080ff},      Named{"gray", 0x808080ff},    Named{"lightblue", 0xadd8e6ff},
    Named{"darkblue", 0x0000a0ff},  Named{"brown", 0xa52a2aff},   Named{"lime", 0x00ff00ff},
    Named{"maroon", 0x800000ff},    Named{"navy", 0x000080ff},    Named{"olive", 0x808000ff},
    Named{"silver", 0xc0c0c0ff},    Named{"teal", 0x008080ff},    Named{"pink", 0xffc0cbff},
    Named{"clear", 0x00000000},
};

// Returns -1 for a character that is no hex digit, which ParseColor uses to reject the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts to unsigned char matter: std::tolower is undefined for negative char values, which
// non-ASCII bytes can be.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Red sits in the top byte: 0xffa500ff splits into 255, 165, 0, 255 and becomes about (1, 0.647,
// 0, 1).
glm::vec4 ColorFromRgba8(uint32_t rgba) {
    return glm::vec4(float((rgba >> 24) & 0xff), float((rgba >> 16) & 0xff), float((rgba >> 8) & 0xff),
                     float(rgba & 0xff)) /
           255.f;
}

std::optional<glm::vec4> NamedColor(std::string_view name) {
    for (const Named& n : kNamed)
        if (EqualsIgnoreCase(n.name, name)) return ColorFromRgba8(n.rgba);
    return std::nullopt;
}

std::optional<glm::vec4> ParseColor(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') return NamedColor(text);
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; ++i) {
        d[i] = HexDigit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Alpha starts at 255 so the forms without an alpha digit come out opaque.
    std::array<int, 4> channel{0, 0, 0, 255};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    // A short digit stands for itself doubled, and 17 is 0x11: "#f80" gives 255, 136, 0, the same
    // as "#ff8800".
    for (size_t c = 0; c < count; ++c)
        channel[c] = shortForm ? d[c] * 17 : d[2 * c] * 16 + d[2 * c + 1];
    return glm::vec4(float(channel[0]), float(channel[1]), float(channel[2]), float(channel[3])) / 255.f;
}

}  // namespace ash
