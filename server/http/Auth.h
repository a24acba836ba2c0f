#pragma once
#include <string>
#include <string_view>

namespace Kestrune::Server {

/// Compares in time that depends only on the lengths, so a caller cannot find the token byte by byte.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

/// Whether an "Authorization" header value carries `token` as a bearer token. Always false when no
/// token is configured: the read side is closed until an operator sets one.
bool IsOperator(std::string_view authorization, std::string_view token);

}  // namespace Kestrune::Server
