/*
 * Empties the key-frame event before subscribing, so one listener remains.
 */
#include "game/combat/AnimationTrigger.h"

namespace Kestrune {

void AnimationTrigger::ListenOnly(std::function<void()> listener) {
    _animationKeyTrigger.Clear();
    _animationKeyTrigger.Subscribe(std::move(listener));
}

}  // namespace Kestrune
