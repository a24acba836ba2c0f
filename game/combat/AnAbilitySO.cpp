#include "game/combat/AnAbilitySO.h"

#include <cmath>

namespace Kestrune {

void AnAbilitySO::Validate(const AbilityFault& fault) const {
    if (!std::isfinite(cooldownTime) || cooldownTime < 0.f) fault("cooldownTime", "must be 0 or more seconds");
    if (!std::isfinite(activeTime) || activeTime < 0.f) fault("activeTime", "must be 0 or more seconds");
    if (!std::isfinite(range) || range < 0.f) fault("range", "must be 0 or more");
    // With no active period these abilities would end in the frame they start (and a boost would never
    // be undone), so a file without one is a mistake rather than a design.
    if (NeedsActiveTime() && !(activeTime > 0.f)) fault("activeTime", "must be more than 0 for a " + kind + " ability");
}

}  // namespace Kestrune
