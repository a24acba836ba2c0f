#pragma once
#include "engine/scene/Component.h"

namespace ash {

class AudioSystem;

/// The ears of the scene, at its node's world pose (usually the camera's node). When several are enabled
/// the most recently enabled one hears; disabling it hands over to the previous one.
class AudioListener : public Component {
    ASH_COMPONENT(AudioListener)

    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* _system = nullptr;  // the scene's, while enabled
};

}  // namespace ash
