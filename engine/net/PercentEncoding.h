#pragma once
#include <string>
#include <string_view>

namespace ash {

/// `text` with every byte outside the unreserved set (letters, digits, '-', '_', '.', '~') written as
/// "%XX" in upper-case hexadecimal, so it is safe as a URL path segment or query value. Bytes are
/// escaped one by one: a UTF-8 character becomes one "%XX" per byte.
std::string PercentEncode(std::string_view text);

}  // namespace ash
