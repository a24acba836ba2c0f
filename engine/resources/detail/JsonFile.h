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

}  // namespace ash::detail
