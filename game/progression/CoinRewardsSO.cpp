/*
 * Checks the three coin amounts on a copy, so the source record stays untouched and a bad amount
 * costs only its own field, not the whole record.
 */
#include "game/progression/CoinRewardsSO.h"

#include <fmt/core.h>

namespace Kestrune {

CoinRewardsSO CoinRewardsSO::Validated(const CoinRewardsFault& fault) const {
    const CoinRewardsSO defaults;
    CoinRewardsSO out = *this;
    auto check = [&fault](std::string_view field, int32_t& value, int32_t fallback) {
        // Both ends are accepted: 0 and 100000 pass, while -1 or 100001 is reported and replaced.
        if (value >= 0 && value <= MAX_AMOUNT) return;
        fault(field, fmt::format("{} is outside 0 to {}; the default {} is used", value, MAX_AMOUNT, fallback));
        value = fallback;
    };
    check("winCoins", out.winCoins, defaults.winCoins);
    check("bossWinCoins", out.bossWinCoins, defaults.bossWinCoins);
    check("coinsPerRivalKilled", out.coinsPerRivalKilled, defaults.coinsPerRivalKilled);
    return out;
}

}  // namespace Kestrune
