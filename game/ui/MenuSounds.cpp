/*
 * Plays the menus' effects by name through the sound manager, reached from the calling behaviour's
 * VXManager. When either is missing the call does nothing, so menus need no check of their own.
 */
#include "game/ui/MenuSounds.h"

#include "game/base/VXBehaviour.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {
namespace {

constexpr float kMinimumInterval = 0.03f;

void Play(const VXBehaviour& from, const char* effect) {
    GameUtils::VXManager* root = from.VXMANAGER().Get();
    if (GameUtils::SoundManager* sound = root ? root->soundManager().Get() : nullptr)
        sound->PlayEffect(effect, 1.f, effect, kMinimumInterval);
}

}  // namespace

void PlayClick(const VXBehaviour& from) { Play(from, "Click"); }

void PlayEvolved(const VXBehaviour& from) { Play(from, "LevelUp"); }

}  // namespace Kestrune
