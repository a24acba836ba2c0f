/*
 * Decides whether a request's header value carries the operator token: the scheme is checked and
 * cut off first, and only the remainder goes to the constant-time comparison.
 */
#include "server/http/Auth.h"

namespace Kestrune::Server {

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Records a length mismatch instead of returning early; the loop covers only the shorter
    // length, so without this a mere prefix would match.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool IsOperator(std::string_view authorization, std::string_view token) {
    if (token.empty()) return false;
    constexpr std::string_view kScheme = "Bearer ";
    if (authorization.size() < kScheme.size()) return false;
    // The scheme name is case-insensitive.
    for (size_t i = 0; i < kScheme.size(); ++i)
        if ((authorization[i] | 0x20) != (kScheme[i] | 0x20)) return false;
    return ConstantTimeEquals(authorization.substr(kScheme.size()), token);
}

}  // namespace Kestrune::Server
