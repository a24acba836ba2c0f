/*
 * Turns the state of the registered players, the mixing buses and the listener into gain, pitch
 * and position for voices on one output. A player asks for a voice through StartVoice, which
 * enforces the voice limit and returns an id, 0 on refusal; the player keeps that id and gives it
 * back through ReleaseVoice. Bus and listener changes make players push fresh parameters, while
 * Update advances the output and then lets players return finished voices. Players are held by raw
 * pointer, so each must unregister on destruction and re-point its entry when moved.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/OpenAlOutput.h"
#include "engine/audio/detail/SilentOutput.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

// Falls back to the silent sink on every failing path, so the result is never null, which the
// constructor below asserts.
std::unique_ptr<detail::AudioOutput> OpenOutput(const AudioSettings& settings) {
    if (settings.output == AudioOutputMode::Silent) return std::make_unique<detail::SilentOutput>();
    std::string why;
    const bool acceptPlaceholder = settings.output == AudioOutputMode::Device;
    if (auto device = detail::OpenAlOutput::Open(settings.device, acceptPlaceholder, why)) {
        ASH_LOG_INFO("audio", "sound output: '{}'", device->Name());
        return device;
    }
    // No device is a normal situation (servers, CI, a phone with audio taken): the game plays on, silently.
    if (acceptPlaceholder) {
        ASH_LOG_ERROR("audio", "{}; sounds are silent", why);
    } else {
        ASH_LOG_INFO("audio", "{}; sounds are silent", why);
    }
    return std::make_unique<detail::SilentOutput>();
}

}  // namespace

AudioEngine::AudioEngine(const AudioSettings& settings) : AudioEngine(OpenOutput(settings), settings.maxVoices) {}

// A limit of 0 or less becomes 1, so at least one sound can always be admitted.
AudioEngine::AudioEngine(std::unique_ptr<detail::AudioOutput> output, int maxVoices)
    : _output(std::move(output)), _maxVoices(std::max(maxVoices, 1)) {
    ASH_ASSERT(_output != nullptr);
    // Hands over the default pose now, because SetListener skips a pose equal to the stored one
    // and would never send it.
    _output->SetListener(_listener);
}

AudioEngine::~AudioEngine() {
    // Voices go back while _engine is still set, since ReleaseAll needs it. Clearing the pointer
    // then makes the player's own destructor return early. Unregister is not used here because it
    // would change the list during the loop.
    for (AudioPlayer* player : _players) {
        player->ReleaseAll();
        player->_engine = nullptr;
    }
}

bool AudioEngine::IsSilent() const { return _output->IsSilent(); }
const std::string& AudioEngine::OutputName() const { return _output->Name(); }

void AudioEngine::Update(float dt) {
    const double step = dt > 0.f ? double(dt) : 0.0;  // also rejects NaN
    _clock += step;
    // The output moves first, so a sound that ends within this step frees its voice in the same
    // Update.
    _output->Advance(step);
    for (AudioPlayer* player : _players) player->Reap();
}

AudioPlayer AudioEngine::CreatePlayer(AudioBus bus) { return AudioPlayer(*this, bus); }

void AudioEngine::Register(AudioPlayer& player) {
    player._slot = _players.size();
    _players.push_back(&player);
}

// Removes in constant time by moving the last player into the freed slot. With A, B, C in slots 0
// to 2, removing A puts C in slot 0 and sets its _slot to 0. The order of players is therefore not
// kept.
void AudioEngine::Unregister(AudioPlayer& player) {
    ASH_ASSERT(player._slot < _players.size() && _players[player._slot] == &player);
    AudioPlayer* last = _players.back();
    _players[player._slot] = last;
    last->_slot = player._slot;
    _players.pop_back();
}

detail::VoiceParams AudioEngine::ParamsFor(const AudioPlayer& player, float scale, bool loop) const {
    const size_t bus = size_t(player._bus);
    float gain = MixGain(player._volume * scale, player._bus, _buses[bus], _buses[size_t(AudioBus::Master)]);
    const float blend = player._spatialBlend;
    glm::vec3 position = _listener.position;
    if (blend > 0.f) {
        const glm::vec3 offset = player._position - _listener.position;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const float attenuation = DistanceGain(distance, player._minDistance, player._maxDistance, player._rolloff);
        // Interpolates between full gain and the attenuated gain: blend 0.5 with attenuation 0.2
        // gives a factor of 1 + 0.5 * (0.2 - 1) = 0.6.
        gain *= 1.f + blend * (attenuation - 1.f);
        // Panning follows the blend too: a half-positional sound sits halfway between centre and source.
        position += blend * offset;
    }
    return detail::VoiceParams{gain, player._pitch, loop, position};
}

uint32_t AudioEngine::StartVoice(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip,
                                 float scale, bool oneShot) {
    if (!clip || clip->FrameCount() == 0) return 0;
    if (_voiceCount >= _maxVoices) {
        // A game stuck at the limit would drop a sound every frame: say it once, then now and then.
        if (++_droppedSounds == 1 || _droppedSounds % 100 == 0)
            ASH_LOG_WARN("audio", "{} sounds already play; '{}' dropped ({} dropped so far)", _maxVoices,
                         clip->Name(), _droppedSounds);
        return 0;
    }
    // A one-shot ignores the player's loop flag, or it would never finish and never be reaped.
    const bool loop = !oneShot && player._loop;
    const detail::VoiceParams params = ParamsFor(player, scale, loop);
    const uint32_t voice = _output->Start(clip, params);
    // The output may refuse even below the voice limit. Nothing has been counted yet, so
    // _voiceCount stays equal to the voices handed out; _droppedSounds does not include this case.
    if (voice == 0) {
        ASH_LOG_WARN("audio", "output '{}' has no voice left for '{}'", _output->Name(), clip->Name());
        return 0;
    }
    ++_voiceCount;
    // The record holds both the clamped volume before buses and distance, and the final gain sent
    // to the output.
    if (_recording)
        _records.push_back(PlayRecord{clip->Name(), ClampVolume(player._volume * scale), player._pitch, _clock,
                                      params.gain, oneShot});
    return voice;
}

// The caller must forget the id afterwards, as a second release would lower the count twice.
void AudioEngine::ReleaseVoice(uint32_t voice) {
    _output->Release(voice);
    --_voiceCount;
}

void AudioEngine::RefreshAll(bool spatialOnly) {
    for (AudioPlayer* player : _players)
        if (!spatialOnly || player->_spatialBlend > 0.f) player->Refresh();
}

void AudioEngine::SetBusVolume(AudioBus bus, float volume) {
    _buses[size_t(bus)].volume = ClampVolume(volume);
    // Players on other buses are refreshed too, because the Master bus enters every player's gain.
    RefreshAll(false);
}

void AudioEngine::SetBusMuted(AudioBus bus, bool muted) {
    // The flag is separate from the volume, so unmuting brings back the volume set before or
    // during the mute.
    _buses[size_t(bus)].muted = muted;
    RefreshAll(false);
}

void AudioEngine::SetListener(const ListenerPose& pose) {
    if (pose.position == _listener.position && pose.forward == _listener.forward && pose.up == _listener.up) return;
    // Must be stored before RefreshAll, because ParamsFor measures distances from _listener.
    _listener = pose;
    _output->SetListener(pose);
    RefreshAll(true);
}

size_t AudioEngine::CountPlayed(std::string_view clip) const {
    return size_t(std::count_if(_records.begin(), _records.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

}  // namespace ash
