/*
 * Loads a file into memory in one piece and parses it as JSON; a failure of either step is
 * reported with an empty path, as it concerns the whole file.
 */
#include "engine/resources/detail/JsonFile.h"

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
    // An empty file sets failbit only on `bytes`, so it comes back as an empty string, not as an
    // error.
    bytes << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool ParseJsonFile(const std::filesystem::path& file, json::JsonDocument& document, Diagnostics& diagnostics) {
    std::string error;
    std::optional<std::string> text = ReadFile(file, error);
    if (!text) {
        diagnostics.Error({}, error);
        return false;
    }
    if (!document.Parse(*text, {.allowComments = true})) {
        diagnostics.Error({}, document.Error());
        return false;
    }
    return true;
}

}  // namespace ash::detail
