#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

#include <functional>

namespace ash {
class AudioSource;
}

namespace Kestrune::GameUtils {

/// One effect player of the sound manager: the audio source it plays through and the game-clock second
/// before which it ignores new requests for its key.
class SoundElement : public ash::Behaviour {
    ASH_COMPONENT(SoundElement)

    ash::Ref<ash::AudioSource> audioSource;
    /// Game-clock second before which a new request for this element's key is dropped.
    double time = 0.0;
    /// Run when the element is destroyed (the sound manager forgets its key). Not copied with the element.
    std::function<void()> onDestroyAction;

    SoundElement() = default;
    SoundElement(const SoundElement& other) : ash::Behaviour(other), audioSource(other.audioSource), time(other.time) {}

protected:
    void OnDestroy() override {
        if (onDestroyAction) onDestroyAction();
    }
};

}  // namespace Kestrune::GameUtils
