/*
 * Computes a voice's gain as a product of factors each held to 0..1.
 */
#include "engine/audio/AudioBus.h"

#include <algorithm>
#include <cmath>

namespace ash {

float ClampVolume(float volume) {
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(volume)) return 0.f;
    return std::clamp(volume, 0.f, 1.f);
}

float MixGain(float volume, AudioBus bus, const BusState& busState, const BusState& master) {
    if (master.muted || busState.muted) return 0.f;
    // Counts the master once: volume 0.5 and master 0.5 give 0.25.
    const float busGain = bus == AudioBus::Master ? 1.f : ClampVolume(busState.volume);
    return ClampVolume(volume) * busGain * ClampVolume(master.volume);
}

}  // namespace ash
