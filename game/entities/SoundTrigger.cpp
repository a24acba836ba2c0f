/*
 * Plays the configured sound once at start; an empty name stays silent.
 */
#include "game/entities/SoundTrigger.h"

#include "game/entities/EntitySounds.h"

namespace Kestrune {

void SoundTrigger::OnStart() {
    if (!nameSound.empty()) PlayEntitySound(*this, nameSound, 0.5f, 0.8f, 1.2f);
}

}  // namespace Kestrune
