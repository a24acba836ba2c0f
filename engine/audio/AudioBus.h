#pragma once
// Mixing buses: every player is routed to one bus, and every bus goes through the master.
#include <cstdint>

namespace ash {

enum class AudioBus : uint8_t { Master, Effects, Music };
inline constexpr int kAudioBusCount = 3;

struct BusState {
    float volume = 1.f;  ///< linear gain in [0, 1]
    bool muted = false;
};

/// Clamps a linear gain to [0, 1]; NaN gives 0 so one bad value can never blow up the mix.
float ClampVolume(float volume);

/// The gain a player's voice gets: volume * bus * master, 0 when its bus or the master is muted. A player
/// routed to the master bus itself gets volume * master.
float MixGain(float volume, AudioBus bus, const BusState& busState, const BusState& master);

}  // namespace ash
