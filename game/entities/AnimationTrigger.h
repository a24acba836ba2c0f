#pragma once
#include "engine/core/Event.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// What a monster's animations call from their key frames: the strike moment the abilities wait for, and
/// the impact and swing sounds of the body.
class AnimationTrigger : public VXBehaviour {
    ASH_COMPONENT(AnimationTrigger)

    template <class F>
    static void Reflect(F& f) {
        f.Method("FireAnimationEvent", &AnimationTrigger::FireAnimationEvent);
        f.Method("AnimationKeyTrigger", &AnimationTrigger::AnimationKeyTrigger);
        f.Method("SoundRockFloor", &AnimationTrigger::SoundRockFloor);
        f.Method("SoundSwoosh", &AnimationTrigger::SoundSwoosh);
        f.Method("SoundSlap", &AnimationTrigger::SoundSlap);
    }

    void FireAnimationEvent() { _animationKeyTrigger.Raise(); }
    /// The same strike moment, under the name the abilities' gestures use.
    void AnimationKeyTrigger() { _animationKeyTrigger.Raise(); }
    /// One of the three punches, then the wall breaking.
    void SoundRockFloor();
    /// One of the four swipes.
    void SoundSwoosh();
    void SoundSlap();

    /// Raised at the strike key frame of an attack.
    ash::Event<>& animationKeyTrigger() { return _animationKeyTrigger; }
    /// Replaces every pending listener with `listener`: only the latest request fires at the key frames.
    void ListenOnly(std::function<void()> listener);

private:
    ash::Event<> _animationKeyTrigger;
};

}  // namespace Kestrune
