#pragma once
#include "engine/json/JsonDocument.h"
#include "engine/resources/detail/Diagnostics.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ash::detail {

/// The whole file as bytes, or nullopt with `error` set.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error);
/// Reads and parses an authored JSON file (// and /* */ comments allowed, member order kept) into
/// `document`. On failure reports why (the line and column of a syntax error) and returns false.
bool ParseJsonFile(const std::filesystem::path& file, json::JsonDocument& document, Diagnostics& diagnostics);

}  // namespace ash::detail
