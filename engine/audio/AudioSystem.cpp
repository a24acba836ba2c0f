#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ash {

AudioSystem::AudioSystem(const AudioSettings& settings)
    : _owned(std::make_unique<AudioEngine>(settings)), _engine(_owned.get()) {}

AudioSystem::AudioSystem(AudioEngine& engine) : _engine(&engine) {}

// The scene tears its nodes down before its systems, so every component has unregistered by now.
AudioSystem::~AudioSystem() = default;

void AudioSystem::Remove(AudioSource& source) { std::erase(_sources, &source); }

void AudioSystem::Remove(AudioListener& listener) { std::erase(_listeners, &listener); }

void AudioSystem::Update(Scene& scene) {
    if (const AudioListener* listener = ActiveListener()) {
        const Node& node = listener->GetNode();
        _engine->SetListener({node.Position(), node.Forward(), node.Up()});
    }
    // Sources that play nothing have nothing to update; Play syncs them when they start.
    for (AudioSource* source : _sources)
        if (source->_runtime.player.HasVoices()) source->Sync();
    _engine->Update(scene.GetTime().UnscaledDelta());
}

}  // namespace ash
