#pragma once
#include "engine/core/Event.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/ISingleton.h"

#include <cstdint>
#include <functional>

namespace Kestrune {

/// The coin wallet: one balance kept in the preference store under COINS, an event after every change, and
/// the balance before the last change for the counters' animation. During play changes stay in memory and
/// are written when the game returns home, when the application pauses and when it quits; outside play
/// they are written at once. The balance never leaves [0, MAX_COINS].
///
/// Reach it with `CoinModule::Instance(*this)` from a component. Shops spend with TryRemoveCoin.
class CoinModule : public ISingleton<CoinModule> {
    ASH_COMPONENT(CoinModule)

    using CoinEvent = ash::Event<>;

    /// Store key of the balance (a bare key: modules use no prefix or version).
    static constexpr const char* COINS = "COINS";
    /// Created before the counters and shops that come alive with it, so they find it.
    static constexpr int kExecutionOrder = -100;
    /// The largest balance; additions beyond it stop there instead of overflowing.
    static constexpr int32_t MAX_COINS = INT32_MAX;

    /// Amount granted by CheatGiveCoin.
    int32_t _coinToGive = 100;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _coinToGive);
    }

    /// The balance as the game sees it (with this level's changes not yet written).
    int32_t Total() const { return _total; }
    /// Coins gained during the current level since the last save.
    int32_t Current() const { return _current; }
    /// The balance before the last change.
    int32_t Previous() const { return _previous; }

    /// Raised after every change of the balance.
    CoinEvent& onUpdate() { return _onUpdate; }
    /// Subscribes `action` to onUpdate for as long as `owner` lives.
    ash::EventToken AddListener(const ash::Object* owner, std::function<void()> action);

    /// Adds `toAdd` (negative: removes; the balance stops at 0 and at MAX_COINS).
    void AddCoins(int32_t toAdd);
    /// Spends `toRemove` when the balance holds it: false, and nothing changed, when it does not or when the
    /// amount is negative (a negative price would credit coins).
    bool TryRemoveCoin(int32_t toRemove);
    /// Removes without the balance check (the balance stops at 0); a negative amount is refused.
    void RemoveCoins(int32_t toRemove);
    /// Balance, level gains and previous value to 0, written at once.
    void Reset();
    /// Debug grant of `_coinToGive`.
    void CheatGiveCoin();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    void _addCoins(int32_t toAdd);
    /// Writes the balance to the store when it differs from the stored one; always clears the level's gains.
    void _save();
    int32_t _getCoinsData() const;
    void _setCoinsData(int32_t value);
    bool InPlay() const;

    int32_t _total = 0;
    int32_t _current = 0;
    int32_t _previous = 0;
    CoinEvent _onUpdate;
};

}  // namespace Kestrune
