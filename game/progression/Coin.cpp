#include "game/progression/Coin.h"

#include "game/progression/CoinModule.h"

#include <string>

namespace Kestrune {

void Coin::OnCreate() {
    VXBehaviour::OnCreate();
    Listen();
}

void Coin::OnEnable() {
    // A counter on a menu that was hidden during a change would show a stale figure.
    Listen();
    Show();
}

void Coin::Listen() {
    if (_listening) return;
    if (CoinModule* coins = CoinModule::Instance(*this).Get()) {
        coins->AddListener(this, [this] { Show(); });
        _listening = true;
    }
}

void Coin::Show() {
    const CoinModule* coins = CoinModule::Instance(*this).Get();
    if (ash::UIText* text = _tCoin.Get(); text && coins) text->text = std::to_string(coins->Total());
}

}  // namespace Kestrune
