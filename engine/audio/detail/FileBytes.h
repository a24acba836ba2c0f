#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace ash::detail {

/// The whole content of a file, or nullopt when it cannot be opened or read.
std::optional<std::vector<std::byte>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace ash::detail
