/*
 * Plays a named effect through the session's sound manager, or stays silent when there is none.
 */
#include "game/entities/EntitySounds.h"

#include "game/base/VXBehaviour.h"

#include "game/publisher/SoundManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

void PlayEntitySound(const VXBehaviour& from, const std::string& name, float volume, float minPitch, float maxPitch) {
    GameUtils::VXManager* vx = from.VXMANAGER().Get();
    // A missing vx also leaves sound null, so the single test below covers both cases.
    GameUtils::SoundManager* sound = vx ? vx->soundManager().Get() : nullptr;
    if (!sound) return;
    sound->PlayEffect(name, volume, GameUtils::SoundManager::PitchRange{minPitch, maxPitch}, "",
                      GameUtils::SoundManager::DEFAULT_DELTA);
}

}  // namespace Kestrune
