#pragma once
#include <cstdint>

namespace ash {

/// Layer mask with every one of the 32 layers.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

/// Whether a query reports trigger volumes.
enum class QueryTriggers {
    Include,
    Ignore,
};

}  // namespace ash
