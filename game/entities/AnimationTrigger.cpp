/*
 * Plays impact and swing sounds with varied pitch, and hands the strike event to one listener at a
 * time.
 */
#include "game/entities/AnimationTrigger.h"

#include "engine/core/Random.h"
#include "game/entities/EntitySounds.h"

#include <string>

namespace Kestrune {

void AnimationTrigger::SoundRockFloor() {
    // Range excludes its upper bound, so this picks Punch1, Punch2 or Punch3.
    PlayEntitySound(*this, "Punch" + std::to_string(GetRandom().Range(1, 4)), 1.f, 0.8f, 1.2f);
    PlayEntitySound(*this, "WallBreak", 1.f, 0.8f, 1.2f);
}

void AnimationTrigger::SoundSwoosh() {
    PlayEntitySound(*this, "HitSwipe" + std::to_string(GetRandom().Range(1, 5)), 1.f, 0.8f, 1.2f);
}

void AnimationTrigger::SoundSlap() { PlayEntitySound(*this, "Slap", 1.f, 0.8f, 1.2f); }

void AnimationTrigger::ListenOnly(std::function<void()> listener) {
    // Without this, a listener from an interrupted attack would also fire.
    _animationKeyTrigger.Clear();
    _animationKeyTrigger.Subscribe(std::move(listener));
}

}  // namespace Kestrune
