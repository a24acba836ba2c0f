#pragma once
#include "engine/resources/detail/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace ash::detail {

/// The whole file as bytes, or nullopt with `error` set.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error);
/// The file parsed as JSON (// and /* */ comments allowed; member order kept). On failure reports the line
/// and column of the syntax error and returns nullopt.
std::optional<nlohmann::ordered_json> ParseJsonFile(const std::filesystem::path& file, Diagnostics& diagnostics);
/// Indented text for files people edit: short arrays and objects of plain values ([1, 2, 3], {"ref": "id"})
/// stay on one line. Invalid UTF-8 in strings is replaced rather than thrown.
std::string PrettyJson(const nlohmann::ordered_json& value);

}  // namespace ash::detail
