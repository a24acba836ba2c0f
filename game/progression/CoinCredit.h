#pragma once

namespace Kestrune {

class VXBehaviour;

/// Credits `coins` to the player's wallet in `from`'s session.
void CreditCoins(const VXBehaviour& from, int coins);

}  // namespace Kestrune
