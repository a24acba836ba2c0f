#include "game/progression/CoinModule.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/GamePlatform.h"
#include "game/core/Game.h"

#include <algorithm>
#include <cstdint>

namespace Kestrune {
namespace {

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, CoinModule::MAX_COINS)); }
int32_t Saturated(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

void CoinModule::OnCreate() {
    ISingleton<CoinModule>::OnCreate();
    if (!IsSingletonInstance()) return;
    _previous = _total = _getCoinsData();
    if (Game* game = GAME().Get())
        game->onStateChanged().Subscribe(this, [this](Game::States state) {
            if (state == Game::States::Home) _save();
        });
}

void CoinModule::OnStart() {
    // Every counter alive at start shows the balance.
    _onUpdate.Raise();
}

void CoinModule::OnPause(bool paused) {
    if (!paused || !IsSingletonInstance()) return;
    _save();
    // A paused phone game may be killed without another word: make the balance durable now.
    Platform().Prefs().Save();
}

void CoinModule::OnQuit() {
    ISingleton<CoinModule>::OnQuit();
    if (IsSingletonInstance()) _save();
}

ash::EventToken CoinModule::AddListener(const ash::Object* owner, std::function<void()> action) {
    return _onUpdate.Subscribe(owner, std::move(action));
}

bool CoinModule::InPlay() const {
    const Game* game = GAME().Get();
    return game && game->state() == Game::States::Playing;
}

void CoinModule::AddCoins(int32_t toAdd) { _addCoins(toAdd); }

bool CoinModule::TryRemoveCoin(int32_t toRemove) {
    if (toRemove < 0) {
        ASH_LOG_ERROR("game", "coins: a spend of {} was refused (an amount to spend is never negative)", toRemove);
        return false;
    }
    if (_total < toRemove) return false;
    AddCoins(-toRemove);
    return true;
}

void CoinModule::RemoveCoins(int32_t toRemove) {
    if (toRemove < 0) {
        ASH_LOG_ERROR("game", "coins: a removal of {} was refused (an amount to remove is never negative)",
                      toRemove);
        return;
    }
    AddCoins(-toRemove);
}

void CoinModule::_addCoins(int32_t toAdd) {
    _previous = _total;
    if (InPlay()) {
        _current = Saturated(int64_t(_current) + toAdd);
        _total = Clamped(int64_t(_total) + toAdd);
    } else {
        // Starts from the balance as the game sees it, not from the stored one: changes of a level not yet
        // written (a win paid before the return home) would otherwise be dropped by this write.
        _total = Clamped(int64_t(_total) + toAdd);
        _setCoinsData(_total);
    }
    _onUpdate.Raise();
}

void CoinModule::_save() {
    const int32_t stored = _getCoinsData();
    if (_total != stored) {
        // The counters animate from the old stored value to the new balance.
        _previous = stored;
        _onUpdate.Raise();
        _setCoinsData(_total);
        _previous = _total;
    }
    _current = 0;
}

void CoinModule::Reset() {
    _total = _current = _previous = 0;
    _setCoinsData(0);
    _onUpdate.Raise();
}

void CoinModule::CheatGiveCoin() { AddCoins(_coinToGive); }

int32_t CoinModule::_getCoinsData() const { return GetIntInRange(COINS, 0, 0, MAX_COINS); }

void CoinModule::_setCoinsData(int32_t value) { SetInt(COINS, value); }

}  // namespace Kestrune
