/*
 * Plays effects and music by name from a clip library created below this object. The effect
 * overloads pack their arguments into a setup and end in _PlayEffect, which checks the switches,
 * looks up the clip, throttles per key and then reuses or creates the element holding the audio
 * source. The pause, stop and source methods find that element again through the same map. Music
 * runs on a single looping source made on first use, and the last request is remembered so that
 * CheckStartStopMusic can start it later.
 */
#include "game/publisher/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/publisher/SoundElement.h"
#include "game/publisher/SoundResourcesManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"


namespace Kestrune::GameUtils {

void SoundManager::OnCreate() {
    VXManager* root = OwningRoot();
    // With no root the library is not created either: _rc stays empty and later clip lookups log a
    // miss.
    if (!root) return;
    root->SetSoundManager(this);
    ash::Node* library = GetScene()->CreateNode("SoundResourcesManager", &GetNode());
    _rc = library->AddComponent<SoundResourcesManager>();
}

void SoundManager::OnStart() {
    const VXManager* root = VXMANAGER().Get();
    // Uses the default volume of 0.5. If the player's switch is off, PlayMusic still remembers the
    // name for later.
    if (root && !root->vxConfig.Music.empty()) PlayMusic(root->vxConfig.Music);
}

// A missing root or data manager counts as off, so such requests are dropped without a log line.
bool SoundManager::CanEffects() const {
    const VXManager* root = VXMANAGER().Get();
    if (!root || !root->vxConfig.SoundEffect) return false;
    const VXDataManager* data = root->dataManager().Get();
    return data && data->GetSoundEffect();
}

bool SoundManager::CanMusic() const {
    const VXManager* root = VXMANAGER().Get();
    if (!root || !root->vxConfig.SoundMusic) return false;
    const VXDataManager* data = root->dataManager().Get();
    return data && data->GetSoundMusic();
}

void SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
    _PlayEffect(song, SoundEffectSetup{.delta = delta, .key = key, .volume = volume});
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key,
                              float delta) {
    _PlayEffect(song, SoundEffectSetup{.delta = delta, .key = key, .volume = volume, .pitch = pitch});
}

void SoundManager::PlayEffect(const std::string& song, float volume, PitchRange pitch, const std::string& key,
                              float delta) {
    // The pitch is drawn before any check, so a request that is then throttled or muted still
    // consumes a random number.
    PlayEffect(song, volume, GetRandom().Range(pitch.min, pitch.max), key, delta);
}

void SoundManager::PlayLoopingEffect(const std::string& song, float volume, float pitch, bool loop,
                                     const std::string& key, float delta) {
    _PlayEffect(song, SoundEffectSetup{.delta = delta, .key = key, .volume = volume, .pitch = pitch, .loop = loop});
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, ash::Ref<ash::Node> spacialParent,
                              float spacialMaxDistance, bool loop, const std::string& key, float delta) {
    _PlayEffect(song, SoundEffectSetup{.delta = delta,
                                       .key = key,
                                       .volume = volume,
                                       .pitch = pitch,
                                       .loop = loop,
                                       .spacialParent = spacialParent,
                                       .spacialMaxDistance = spacialMaxDistance});
}

void SoundManager::_PlayEffect(const std::string& song, const SoundEffectSetup& setup) {
    // Sweeps out entries whose reference has become null, so dead keys do not pile up; this
    // happens even when effects are off.
    std::erase_if(_effects, [](const auto& entry) { return entry.second == nullptr; });
    if (!CanEffects()) return;
    std::shared_ptr<const ash::AudioClip> clip;
    if (const SoundResourcesManager* library = _rc.Get())
        if (auto it = library->effects.find(song); it != library->effects.end()) clip = it->second;
    if (!clip) {
        ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND {}", song);
        return;
    }
    // The name and the caller's key are joined: "hit" with key "A" gives "hitA", which is
    // throttled apart from plain "hit".
    const std::string effectKey = song + setup.key;
    const double now = GetTime().GameTime();
    SoundElement* element = FindElement(effectKey);
    // element->time is the earliest clock value at which the key may play again. A play at 10.0
    // with delta 0.5 sets it to 10.5: a request at 10.4 is dropped, one at 10.5 passes. A dropped
    // request returns before the time is written, so it does not lengthen the wait.
    if (element && now < element->time) return;
    if (!element) element = CreateElement(song, effectKey);
    element->time = now + setup.delta;

    ash::AudioSource* source = element->audioSource.Get();
    source->volume = setup.volume;
    source->pitch = setup.pitch;
    // The element's node moves under the requested parent, and the zero local position puts it
    // exactly on that parent. A null parent skips the whole block.
    if (ash::Node* parent = setup.spacialParent.Get()) {
        ash::Node& node = element->GetNode();
        if (node.Parent() != parent) node.SetParent(parent, false);
        node.SetLocalPosition(glm::vec3(0.f));
        source->maxDistance = setup.spacialMaxDistance;
        source->spatialBlend = 1.f;
        source->rolloff = ash::Rolloff::Linear;
    }
    if (setup.loop) {
        // PauseEffect and UnPauseEffect test this flag, so it has to be set for them to accept the
        // element.
        source->loop = true;
        source->SetClip(clip);
        source->Play();
    } else {
        source->PlayOneShot(clip, 1.f);
    }
}

// Returns null both for an unknown key and for an entry whose element is gone, so callers need a
// single check.
SoundElement* SoundManager::FindElement(const std::string& key) const {
    auto it = _effects.find(key);
    return it == _effects.end() ? nullptr : it->second.Get();
}

SoundElement* SoundManager::CreateElement(const std::string& song, const std::string& key) {
    ash::Node* node = GetScene()->CreateNode(ELEMENT_PREFIX + song, &GetNode());
    auto* source = node->AddComponent<ash::AudioSource>();
    auto* element = node->AddComponent<SoundElement>();
    element->audioSource = source;
    ash::Ref<SoundManager> self = this;
    // Captures a reference instead of a raw pointer: an element destroyed after the manager then
    // finds null and leaves the map alone. The key is copied because the caller's string may be
    // gone by then.
    element->onDestroyAction = [self, key] {
        if (SoundManager* manager = self.Get()) manager->_effects.erase(key);
    };
    _effects[key] = element;
    return element;
}

// An unknown key returns silently; the error is logged for an element that exists but has no
// looping source.
void SoundManager::PauseEffect(const std::string& song) {
    SoundElement* element = FindElement(song);
    if (!element) return;
    ash::AudioSource* source = element->audioSource.Get();
    if (source && source->loop) {
        source->Pause();
    } else {
        ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING {}", song);
    }
}

void SoundManager::UnPauseEffect(const std::string& song) {
    SoundElement* element = FindElement(song);
    if (!element) return;
    ash::AudioSource* source = element->audioSource.Get();
    if (source && source->loop) {
        source->UnPause();
    } else {
        ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING {}", song);
    }
}

void SoundManager::StopEffect(const std::string& song) {
    SoundElement* element = FindElement(song);
    if (!element || element->audioSource == nullptr) {
        ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND {}", song);
        return;
    }
    // The element stays in the map with its throttle time, so the next play of the key reuses it
    // and can still be dropped.
    element->audioSource->Stop();
}

// Finds a source only once the key has been played, because _PlayEffect is what creates elements.
ash::Ref<ash::AudioSource> SoundManager::GetEffectAudioSource(const std::string& song) {
    SoundElement* element = FindElement(song);
    if (!element) {
        ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND {}", song);
        return nullptr;
    }
    return element->audioSource;
}

// Takes the bare effect name, not the joined key, and ignores the switches.
std::shared_ptr<const ash::AudioClip> SoundManager::GetEffectAudioClip(const std::string& song) const {
    const SoundResourcesManager* library = _rc.Get();
    if (library)
        if (auto it = library->effects.find(song); it != library->effects.end()) return it->second;
    ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] EFFECT NOT FOUND {}", song);
    return nullptr;
}

std::shared_ptr<const ash::AudioClip> SoundManager::GetMusicAudioClip(const std::string& song) const {
    const SoundResourcesManager* library = _rc.Get();
    if (library)
        if (auto it = library->musics.find(song); it != library->musics.end()) return it->second;
    ASH_LOG_ERROR("GameUtils", "[SOUNDMANAGER] MUSIC NOT FOUND {}", song);
    return nullptr;
}

ash::AudioSource* SoundManager::MusicSource() const { return _audioSourceMusics.Get(); }

void SoundManager::PlayMusic(const std::string& song, float volume) {
    // Stored before the switch is checked; otherwise music requested while it is off would be lost
    // to CheckStartStopMusic.
    _musicSong = song;
    _musicVolume = volume;
    if (!CanMusic()) return;
    if (!MusicSource()) {
        ash::Node* node = GetScene()->CreateNode(MUSIC_NODE, &GetNode());
        auto* source = node->AddComponent<ash::AudioSource>();
        source->loop = true;
        source->bus = ash::AudioBus::Music;
        _audioSourceMusics = source;
    }
    std::shared_ptr<const ash::AudioClip> clip = GetMusicAudioClip(song);
    // An unknown name leaves the source as it was, with its earlier clip and volume.
    if (!clip) return;
    ash::AudioSource* source = MusicSource();
    source->SetClip(std::move(clip));
    source->volume = volume;
    source->Play();
}

void SoundManager::PauseMusic() {
    if (ash::AudioSource* source = MusicSource()) source->Pause();
}

void SoundManager::UnPauseMusic() {
    // Checks the switches, unlike PauseMusic, so a resume cannot bring back music that the player
    // turned off.
    if (ash::AudioSource* source = MusicSource(); source && CanMusic()) source->UnPause();
}

void SoundManager::StopMusic() {
    // Forgetting the name keeps CheckStartStopMusic from starting the stopped music again.
    _musicSong.clear();
    if (ash::AudioSource* source = MusicSource()) source->SetClip(nullptr);
}

bool SoundManager::IsMusicPlaying() const {
    const ash::AudioSource* source = MusicSource();
    return source && source->IsPlaying() && !source->IsPaused();
}

void SoundManager::CheckStartStopMusic() {
    ash::AudioSource* source = MusicSource();
    // Covers music that never got a clip. PlayMusic("theme") with the switch off stores the name
    // and returns before making a source; once the switch is on, this branch replays the request
    // with its stored volume.
    if ((!source || !source->clip.asset) && !_musicSong.empty() && CanMusic()) {
        PlayMusic(_musicSong, _musicVolume);
        return;
    }
    if (!source) return;
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    // Only the player's switch is read here: a source exists only after CanMusic has passed once,
    // which included the configuration. Without a data manager the music pauses.
    if (data && data->GetSoundMusic()) {
        source->UnPause();
    } else {
        source->Pause();
    }
}

}  // namespace Kestrune::GameUtils
