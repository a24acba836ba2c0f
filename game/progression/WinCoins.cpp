/*
 * Counts rivals killed while a level is being played and pays the coins when the game enters Win.
 * The count restarts at each entry into Playing, and Compute turns it, with the boss flag and the
 * amounts, into a capped payout.
 */
#include "game/progression/WinCoins.h"

#include "engine/core/Log.h"
#include "game/core/Game.h"
#include "game/entities/EnemyGhost.h"
#include "game/progression/CoinModule.h"

#include <algorithm>

namespace Kestrune {

WinCoins::Payout WinCoins::Compute(const CoinRewardsSO& amounts, bool boss, int32_t rivalsKilled) {
    Payout payout;
    payout.boss = boss;
    payout.baseCoins = std::max(0, boss ? amounts.bossWinCoins : amounts.winCoins);
    payout.rivalsKilled = std::max(0, rivalsKilled);
    // Multiplied in 64 bits so that a large count cannot overflow before the cap. With 50 base
    // coins and 3 rivals at 10 each, rivalCoins is 30 and total 80, provided MAX_COINS is not
    // lower.
    const int64_t rivals = int64_t(payout.rivalsKilled) * std::max(0, amounts.coinsPerRivalKilled);
    payout.rivalCoins = int32_t(std::min<int64_t>(rivals, CoinModule::MAX_COINS));
    payout.total = int32_t(std::min<int64_t>(int64_t(payout.baseCoins) + payout.rivalCoins, CoinModule::MAX_COINS));
    return payout;
}

void WinCoins::OnCreate() {
    VXSingleton<WinCoins>::OnCreate();
    if (!IsSingletonInstance()) return;
    const std::string file = rewards.path.empty() ? std::string("(no file)") : rewards.path + ".json";
    if (const CoinRewardsSO* authored = rewards.asset.get()) {
        // Problems are logged through the callback while the validated amounts are still used.
        _amounts = authored->Validated([&file](std::string_view field, std::string_view message) {
            ASH_LOG_ERROR("game", "{}: {}: {}", file, field, message);
        });
    } else {
        ASH_LOG_ERROR("game", "{}: the coin rewards did not load; a win pays the default amounts", file);
    }
    if (Game* game = GAME().Get())
        game->onStateChanged().Subscribe(this, [this](Game::States state) {
            if (state == Game::States::Playing) _rivalsKilled = 0;
            if (state == Game::States::Win) Pay();
        });
    EnemyGhost::onEnemyKilled(*this).Subscribe(this, [this](AGhost*) {
        const Game* game = GAME().Get();
        // Stopping at INT32_MAX - 1 keeps the next + 1 from overflowing. Kills reported outside
        // Playing are ignored.
        if (game && game->state() == Game::States::Playing) _rivalsKilled = std::min(_rivalsKilled + 1, INT32_MAX - 1);
    });
}

void WinCoins::Pay() {
    const Game* game = GAME().Get();
    // Stored before the wallet is looked up, so _last holds the payout even when nothing could be
    // paid.
    _last = Compute(_amounts, game && game->IsBossMap(), _rivalsKilled);
    CoinModule* coins = CoinModule::Instance(*this).Get();
    if (!coins) {
        ASH_LOG_ERROR("game", "no coin wallet in the scene: the win's {} coins are not paid", _last.total);
        return;
    }
    if (_last.total > 0) coins->AddCoins(_last.total);
}

}  // namespace Kestrune
