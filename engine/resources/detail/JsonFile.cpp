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

namespace {

using Json = nlohmann::ordered_json;
constexpr size_t kLineWidth = 100;

std::string Scalar(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool IsFlat(const Json& value) {
    for (auto& element : value)
        if (element.is_structured()) return false;
    return true;
}

std::string OneLine(const Json& value) {
    std::string out(1, value.is_array() ? '[' : '{');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += Scalar(Json(it.key())) + ": ";
        out += Scalar(*it);
    }
    return out + (value.is_array() ? ']' : '}');
}

void Write(const Json& value, size_t indent, std::string& out) {
    if (!value.is_structured()) {
        out += Scalar(value);
        return;
    }
    if (value.empty()) {
        out += value.is_array() ? "[]" : "{}";
        return;
    }
    if (IsFlat(value)) {
        std::string line = OneLine(value);
        if (indent + line.size() <= kLineWidth) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (value.is_object()) out += Scalar(Json(it.key())) + ": ";
        Write(*it, indent + 2, out);
    }
    out += '\n' + std::string(indent, ' ') + (value.is_array() ? ']' : '}');
}

}  // namespace

std::string PrettyJson(const Json& value) {
    std::string out;
    Write(value, 0, out);
    out += '\n';
    return out;
}

}  // namespace ash::detail
