#pragma once
#include "engine/scene/Record.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Kestrune {

/// Reports one authoring mistake of the coin rewards file: the field's name and what is wrong with it.
using CoinRewardsFault = std::function<void(std::string_view field, std::string_view message)>;

/// What a won level pays, authored as a data file: a base amount (a larger one on boss levels) plus an
/// amount for every rival ghost killed in the level.
struct CoinRewardsSO {
    static constexpr std::string_view kAssetType = "CoinRewardsSO";
    /// No single amount may exceed this: a typing slip of a few extra digits would flood the economy.
    static constexpr int32_t MAX_AMOUNT = 100000;

    int32_t winCoins = 25;
    int32_t bossWinCoins = 60;
    int32_t coinsPerRivalKilled = 5;

    ASH_RECORD(CoinRewardsSO, winCoins, bossWinCoins, coinsPerRivalKilled)

    /// Every value outside [0, MAX_AMOUNT] goes to `fault` and is replaced by its default.
    CoinRewardsSO Validated(const CoinRewardsFault& fault) const;
};

}  // namespace Kestrune
