/*
 * Logs the errors of one file, counting each both per file and in the loader's total held by
 * reference, and builds the path strings that locate a value.
 */
#include "engine/resources/detail/Diagnostics.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace ash::detail {

void Diagnostics::Error(std::string_view path, std::string_view message) {
    ++_count;
    ++_errorCount;
    if (path.empty()) {
        ASH_LOG_ERROR("resources", "{}: {}", _file, message);
    } else {
        ASH_LOG_ERROR("resources", "{}: {}: {}", _file, path, message);
    }
}

std::string Child(std::string_view path, std::string_view key) {
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    std::string out(path);
    if (plain) {
        if (!out.empty()) out += '.';
        out += key;
        return out;
    }
    // Quotes and backslashes are escaped so the key's end stays clear: key a"b under "fields"
    // gives fields["a\"b"], and an empty key gives fields[""].
    out += "[\"";
    for (char c : key) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += "\"]";
    return out;
}

std::string Child(std::string_view path, size_t index) {
    std::string out(path);
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

}  // namespace ash::detail
