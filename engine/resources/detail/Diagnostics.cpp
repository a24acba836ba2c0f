#include "engine/resources/detail/Diagnostics.h"

#include "engine/core/Log.h"

namespace ash::detail {

void Diagnostics::Error(std::string_view pointer, std::string_view message) {
    ++_count;
    ++_errorCount;
    if (pointer.empty()) {
        ASH_LOG_ERROR("resources", "{}: {}", _file, message);
    } else {
        ASH_LOG_ERROR("resources", "{}: {}: {}", _file, pointer, message);
    }
}

std::string Child(std::string_view pointer, std::string_view key) {
    std::string out(pointer);
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Child(std::string_view pointer, size_t index) {
    std::string out(pointer);
    out += '/';
    out += std::to_string(index);
    return out;
}

}  // namespace ash::detail
