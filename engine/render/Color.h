#pragma once
// Colours are straight (not premultiplied) RGBA with every channel in 0..1, held in a glm::vec4.
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ash {

/// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case) or a colour name
/// ("red", "white", "orange"...; see NamedColor). Surrounding spaces are ignored. nullopt for anything else.
std::optional<glm::vec4> ParseColor(std::string_view text);

/// The colour of a name (case-insensitive): black, white, red, green, blue, yellow, orange, purple, cyan, aqua,
/// magenta, fuchsia, grey, gray, lightblue, darkblue, brown, lime, maroon, navy, olive, silver, teal, pink,
/// clear (transparent black). nullopt for an unknown name.
std::optional<glm::vec4> NamedColor(std::string_view name);

/// 0xRRGGBBAA to a colour.
glm::vec4 ColorFromRgba8(uint32_t rgba);

}  // namespace ash
