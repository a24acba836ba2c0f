#pragma once
#include <string>

namespace ash {

/// One play request that reached an output, as the engine's recorder keeps it (see AudioEngine::SetRecording).
struct PlayRecord {
    std::string clip;      ///< the clip's name
    float volume = 1.f;    ///< the player's volume times the one-shot scale, before buses, in [0, 1]
    float pitch = 1.f;
    double time = 0.0;     ///< the engine clock (seconds of game time) when it started
    float gain = 1.f;      ///< the gain actually applied: buses, mutes and distance included
    bool oneShot = false;  ///< PlayOneShot rather than Play
};

}  // namespace ash
