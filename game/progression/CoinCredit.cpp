/*
 * Only logs the amount won; no balance changes, and the component argument is ignored.
 */
#include "game/progression/CoinCredit.h"

#include "engine/core/Log.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

void CreditCoins(const VXBehaviour&, int coins) {
    ASH_LOG_INFO("game", "chest room: {} coins won (no wallet in this build to credit them to)", coins);
}

}  // namespace Kestrune
