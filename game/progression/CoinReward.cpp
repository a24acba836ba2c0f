/*
 * Shows the reward on the chest, then adds its coins to the wallet; without a wallet the reward
 * still shows and an error is logged.
 */
#include "game/progression/CoinReward.h"

#include "engine/core/Log.h"
#include "game/progression/Chest.h"
#include "game/progression/CoinModule.h"

namespace Kestrune {

void CoinReward::GiveReward(Chest& chest) {
    chest.ShowReward(_icon.asset, _title);
    if (CoinModule* wallet = CoinModule::Instance(*this).Get()) wallet->AddCoins(_coins);
    else ASH_LOG_ERROR("game", "chest reward '{}': no coin wallet in the scene; {} coins are not credited", _title, _coins);
}

}  // namespace Kestrune
