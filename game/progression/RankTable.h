#pragma once
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// The authored rank ladder (resources/Progression/Ranks.json): where each rank starts, its badge and its
/// name, indexed by rank.
struct RankTable {
    static constexpr std::string_view kAssetType = "RankTable";

    std::vector<int32_t> levelsTreshholds;
    std::vector<ash::Asset<ash::Sprite>> ranksIcons;
    std::vector<std::string> names;

    ASH_RECORD(RankTable, levelsTreshholds, ranksIcons, names)
};

/// A ladder that the rank rules can use: at least one rank, thresholds from 0 up and strictly rising.
struct CheckedLadder {
    std::vector<int> thresholds;
    std::vector<std::shared_ptr<const ash::Sprite>> badges;
    std::vector<std::string> names;
};

/// `table` made usable, each fault reported with `file` and the field: a ladder with no rank becomes a
/// single rank from 0; a threshold below 0, or not above the one before, ends the ladder before it;
/// missing badges and names are reported and show as none.
CheckedLadder CheckLadder(const RankTable& table, std::string_view file);

}  // namespace Kestrune
