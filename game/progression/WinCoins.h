#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXSingleton.h"
#include "game/progression/CoinRewardsSO.h"

#include <cstdint>

namespace Kestrune {

/// Pays a won level in coins: the base amount of the level's kind plus an amount per rival ghost killed
/// during it, credited to the wallet as the win is announced (before the win screen shows it). One per
/// session, on an object of its own (a duplicate removes its object).
class WinCoins : public VXSingleton<WinCoins> {
    ASH_COMPONENT(WinCoins)

    /// The amounts; missing, unreadable or out-of-range values fall back to the defaults (reported).
    ash::Asset<CoinRewardsSO> rewards;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, rewards);
    }

    /// The last win's payout.
    struct Payout {
        bool boss = false;
        int32_t baseCoins = 0;
        int32_t rivalsKilled = 0;
        int32_t rivalCoins = 0;
        int32_t total = 0;
    };

    /// What a win pays under `amounts` (pure; holds within the amounts' range however many rivals died).
    static Payout Compute(const CoinRewardsSO& amounts, bool boss, int32_t rivalsKilled);

    const Payout& LastPayout() const { return _last; }
    /// Rivals killed in the level being played (or the last one).
    int32_t RivalsKilled() const { return _rivalsKilled; }
    const CoinRewardsSO& Amounts() const { return _amounts; }

protected:
    void OnCreate() override;

private:
    void Pay();

    CoinRewardsSO _amounts;
    Payout _last;
    int32_t _rivalsKilled = 0;
};

}  // namespace Kestrune
