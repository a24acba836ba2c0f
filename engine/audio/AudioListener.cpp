/*
 * Registers the listener with its scene's AudioSystem while enabled, keeping the pointer so that
 * disabling removes it from that same system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace ash {

void AudioListener::OnEnable() {
    Scene* scene = GetScene();
    _system = scene ? scene->GetSystem<AudioSystem>() : nullptr;
    if (_system) _system->Add(*this);
}

void AudioListener::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace ash
