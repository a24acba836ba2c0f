#pragma once
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// One reward of coins of the chest room. Declared outside its table: a std::optional of a nested type
/// with member initialisers is not default-constructible inside the enclosing class for every compiler.
struct ChestReward {
    /// Shown on the opened chest (rich text).
    std::string title;
    ash::Asset<ash::Sprite> icon;
    int32_t coins = 0;
    ASH_RECORD(ChestReward, title, icon, coins)
};

/// What the chests of the chest room may hold: an authored data file ("Progression/ChestRewards").
struct ChestRewardTable {
    static constexpr std::string_view kAssetType = "ChestRewards";
    /// Largest amount of coins one chest may hold.
    static constexpr int32_t MAX_COINS = 1000000;

    using Entry = ChestReward;

    /// The ordinary rewards, one of them picked at random for each chest.
    std::vector<Entry> rewards;
    /// The special reward kept for the last chest of a room; none for rooms without one.
    std::optional<Entry> uniqueReward;
    ASH_RECORD(ChestRewardTable, rewards, uniqueReward)

    /// Drops the entries the room cannot give and returns one message per fault, each naming `file` and
    /// the field ("Progression/ChestRewards.json: rewards[1].coins: ...").
    std::vector<std::string> Validate(std::string_view file);
};

}  // namespace Kestrune
