#include "engine/resources/detail/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace ash::detail {

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::optional<nlohmann::ordered_json> ParseJsonFile(const std::filesystem::path& file, Diagnostics& diagnostics) {
    std::string error;
    std::optional<std::string> text = ReadFile(file, error);
    if (!text) {
        diagnostics.Error({}, error);
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes; authors count lines and columns.
        const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text->size());
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < at; ++i) {
            if ((*text)[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while parsing..."
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        diagnostics.Error({}, fmt::format("malformed JSON at line {}, column {}: {}", line, column, what));
        return std::nullopt;
    } catch (const std::exception& e) {
        diagnostics.Error({}, fmt::format("malformed JSON: {}", e.what()));
        return std::nullopt;
    }
}

}  // namespace ash::detail
