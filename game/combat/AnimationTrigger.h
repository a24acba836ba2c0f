#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace Kestrune {

/// Sits on a body's animator node; a key frame of the playing animation calls its "AnimationKeyTrigger"
/// method (shots and heals happen at the moment of the gesture, not at the request).
class AnimationTrigger : public ash::Behaviour {
    ASH_COMPONENT(AnimationTrigger)

    template <class F>
    static void Reflect(F& f) {
        f.Method("AnimationKeyTrigger", &AnimationTrigger::AnimationKeyTrigger);
    }

    AnimationTrigger() = default;
    AnimationTrigger(const AnimationTrigger& other) : ash::Behaviour(other) {}

    void AnimationKeyTrigger() { _animationKeyTrigger.Raise(); }
    ash::Event<>& animationKeyTrigger() { return _animationKeyTrigger; }
    /// Replaces every pending listener with `listener`: only the latest request fires at the key frames.
    void ListenOnly(std::function<void()> listener);

private:
    ash::Event<> _animationKeyTrigger;
};

}  // namespace Kestrune
