#pragma once
#include <string>
#include <string_view>

namespace ash {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the code point at `text[pos]` and advances `pos` past it. Invalid input (stray continuation
/// bytes, truncated or overlong sequences, surrogates, values above U+10FFFF) yields U+FFFD and consumes
/// one byte, so decoding always makes progress. `pos` must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);

/// Appends the UTF-8 encoding of `cp` (U+FFFD for a surrogate or a value above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace ash
