#include "game/progression/CoinReward.h"

#include "game/progression/Chest.h"
#include "game/progression/CoinCredit.h"

namespace Kestrune {

void CoinReward::GiveReward(Chest& chest) {
    chest.ShowReward(_icon.asset, _title);
    CreditCoins(*this, _coins);
}

}  // namespace Kestrune
