#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune {

/// The bit mask of the named layers (unknown names are skipped).
uint32_t MaskOfLayers(const std::vector<std::string>& names);

}  // namespace Kestrune
