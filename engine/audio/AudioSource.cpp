/*
 * Ties a scene component's authored fields to an AudioPlayer made by the scene's AudioSystem.
 * Enabling registers the source and creates the player if needed; disabling stops the sounds and
 * unregisters. Sync copies the fields to the player, both right before a sound starts and once per
 * frame from AudioSystem while voices are held.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <utility>

namespace ash {

AudioSource::~AudioSource() {
    if (_runtime.system) _runtime.system->Remove(*this);
}

void AudioSource::OnEnable() {
    Scene* scene = GetScene();
    AudioSystem* system = scene ? scene->GetSystem<AudioSystem>() : nullptr;
    if (!system) {
        // exchange sets the flag and returns its old value, so each component warns once however
        // often it is enabled.
        if (!std::exchange(_runtime.warnedNoSystem, true))
            ASH_LOG_WARN("audio", "AudioSource on '{}' has no AudioSystem in its scene; it stays silent",
                         GetNode().Name());
        return;
    }
    _runtime.system = system;
    system->Add(*this);
    // The player survives disabling and is reused; a new one is made only on first use or after
    // its engine has died.
    if (!_runtime.player.IsAttached()) _runtime.player = system->Engine().CreatePlayer(bus);
    // Comes last because Play ignores a source whose _runtime.system is not set.
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    _runtime.player.Stop();
    if (_runtime.system) _runtime.system->Remove(*this);
    _runtime.system = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
    clip.path = c ? c->Name() : std::string();
    clip.asset = std::move(c);
}

void AudioSource::Sync() {
    AudioPlayer& p = _runtime.player;
    p.SetClip(clip.asset);
    p.SetVolume(volume);
    p.SetPitch(pitch);
    p.SetLoop(loop);
    p.SetBus(bus);
    p.SetSpatialBlend(spatialBlend);
    p.SetMinDistance(minDistance);
    p.SetMaxDistance(maxDistance);
    p.SetRolloff(rolloff);
    // Tests the player's clamped blend; a flat source skips reading the node's position.
    if (p.SpatialBlend() > 0.f) p.SetPosition(GetNode().Position());
}

void AudioSource::Play() {
    if (!_runtime.system) {
        ASH_LOG_WARN("audio", "Play on the inactive AudioSource of '{}' ignored", GetNode().Name());
        return;
    }
    // The per-frame sync skips sources without voices, so the player may hold old settings or an
    // old clip until this call.
    Sync();
    _runtime.player.Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!_runtime.system) {
        ASH_LOG_WARN("audio", "PlayOneShot on the inactive AudioSource of '{}' ignored", GetNode().Name());
        return;
    }
    Sync();
    _runtime.player.PlayOneShot(std::move(oneShot), volumeScale);
}

void AudioSource::Stop() { _runtime.player.Stop(); }
void AudioSource::Pause() { _runtime.player.Pause(); }
void AudioSource::UnPause() { _runtime.player.UnPause(); }

}  // namespace ash
