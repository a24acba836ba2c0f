/*
 * Turns a distance into a gain, ordering the two limits first so that neither curve meets a
 * reversed range.
 */
#include "engine/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace ash {

float DistanceGain(float distance, float minDistance, float maxDistance, Rolloff rolloff) {
    if (std::isnan(distance)) return 0.f;
    const float lo = std::max(minDistance, 0.f);
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1.f;
    switch (rolloff) {
        case Rolloff::Linear:
            if (distance >= hi) return 0.f;
            // Limits 2 and 10 at distance 4 give 1 - 2/8 = 0.75.
            return 1.f - (distance - lo) / (hi - lo);
        case Rolloff::Inverse:
            if (lo <= 0.f) return 0.f;
            return lo / std::min(distance, hi);
    }
    return 1.f;
}

}  // namespace ash
