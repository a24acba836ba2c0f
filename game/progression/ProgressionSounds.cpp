/*
 * Plays one fixed effect through the sound manager reached from the caller's publisher root, and
 * does nothing when either is absent.
 */
#include "game/progression/ProgressionSounds.h"

#include "game/base/VXBehaviour.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

void PlayReward(const VXBehaviour& from) {
    GameUtils::VXManager* root = from.VXMANAGER().Get();
    if (GameUtils::SoundManager* sound = root ? root->soundManager().Get() : nullptr)
        sound->PlayEffect("LevelUp", 1.f, "LevelUp", 0.03f);
}

}  // namespace Kestrune
