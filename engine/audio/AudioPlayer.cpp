/*
 * Keeps the settings of one sound emitter and the ids of the voices it holds, one for its clip and
 * one per one-shot. A changed mixing or positional setting is stored and pushed to the held voices
 * by Refresh. New sounds go through the engine's StartVoice, and Reap, called from the engine's
 * Update, returns the finished ones. Voice id 0 means no voice; a null _engine means detached,
 * where settings still change but nothing sounds.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/detail/AudioOutput.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ash {

AudioPlayer::AudioPlayer(AudioEngine& engine, AudioBus bus) : _engine(&engine), _bus(bus) { engine.Register(*this); }

AudioPlayer::~AudioPlayer() {
    // A detached player holds no voices and has no entry in any engine's list.
    if (!_engine) return;
    ReleaseAll();
    _engine->Unregister(*this);
}

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept { TakeOver(other); }

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
    // Without this check, self-assignment would stop the player's own sounds and detach it.
    if (this == &other) return *this;
    if (_engine) {
        ReleaseAll();
        // Unregister may move `other` into the freed slot and change its _slot, so TakeOver has to
        // read `other` after this call, not before.
        _engine->Unregister(*this);
        _engine = nullptr;
    }
    TakeOver(other);
    return *this;
}

// Moves every field, and the engine's entry now points here; `other` is left detached with no sounds.
void AudioPlayer::TakeOver(AudioPlayer& other) {
    _engine = other._engine;
    _slot = other._slot;
    _clip = std::move(other._clip);
    _volume = other._volume;
    _pitch = other._pitch;
    _loop = other._loop;
    _paused = other._paused;
    _bus = other._bus;
    _spatialBlend = other._spatialBlend;
    _minDistance = other._minDistance;
    _maxDistance = other._maxDistance;
    _rolloff = other._rolloff;
    _position = other._position;
    // The id changes hands, so only one player will ever release this voice.
    _clipVoice = std::exchange(other._clipVoice, 0);
    _oneShots = std::move(other._oneShots);
    // A moved-from vector has unspecified contents; clearing it guarantees that `other` reports no
    // voices.
    other._oneShots.clear();
    // The list still holds the address of `other`. Reusing its slot avoids registering again, but
    // the entry must be redirected or the engine would call into the old object.
    if (_engine) _engine->_players[_slot] = this;
    other._engine = nullptr;
}

void AudioPlayer::Refresh() {
    if (!_engine) return;
    detail::AudioOutput& output = *_engine->_output;
    if (_clipVoice) output.Set(_clipVoice, _engine->ParamsFor(*this, 1.f, _loop));
    // Each one-shot is mixed with the scale it was started with and never loops, whatever _loop
    // says.
    for (const OneShot& shot : _oneShots) output.Set(shot.voice, _engine->ParamsFor(*this, shot.scale, false));
}

void AudioPlayer::ReleaseClipVoice() {
    if (_engine && _clipVoice) _engine->ReleaseVoice(_clipVoice);
    _clipVoice = 0;
}

void AudioPlayer::ReleaseAll() {
    ReleaseClipVoice();
    if (_engine)
        for (const OneShot& shot : _oneShots) _engine->ReleaseVoice(shot.voice);
    _oneShots.clear();
}

// Called only by the engine on its registered players, so _engine is not null here. Paused voices
// are not Finished and stay held.
void AudioPlayer::Reap() {
    const detail::AudioOutput& output = *_engine->_output;
    if (_clipVoice && output.State(_clipVoice) == detail::VoiceState::Finished) ReleaseClipVoice();
    std::erase_if(_oneShots, [&](const OneShot& shot) {
        if (output.State(shot.voice) != detail::VoiceState::Finished) return false;
        // Releasing inside the predicate works because erase_if tests each element exactly once.
        _engine->ReleaseVoice(shot.voice);
        return true;
    });
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    // The held voice belongs to the old clip. The new clip stays silent until Play is called.
    ReleaseClipVoice();
    _clip = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    if (ClampVolume(volume) == _volume) return;
    _volume = ClampVolume(volume);
    Refresh();
}

void AudioPlayer::SetPitch(float pitch) {
    // std::clamp would let NaN through, and since NaN never equals itself, the check below would
    // then refresh on every call. A pitch of 9 becomes 8.
    const float clamped = std::isnan(pitch) ? 1.f : std::clamp(pitch, kMinPitch, kMaxPitch);
    if (clamped == _pitch) return;
    _pitch = clamped;
    Refresh();
}

void AudioPlayer::SetLoop(bool loop) {
    if (loop == _loop) return;
    _loop = loop;
    Refresh();
}

void AudioPlayer::SetBus(AudioBus bus) {
    if (bus == _bus) return;
    _bus = bus;
    Refresh();
}

void AudioPlayer::SetSpatialBlend(float blend) {
    if (ClampVolume(blend) == _spatialBlend) return;
    _spatialBlend = ClampVolume(blend);
    Refresh();
}

void AudioPlayer::SetMinDistance(float metres) {
    // std::max(NaN, 0.f) returns NaN, so NaN is handled separately.
    const float clamped = std::isnan(metres) ? 0.f : std::max(metres, 0.f);
    if (clamped == _minDistance) return;
    _minDistance = clamped;
    Refresh();
}

void AudioPlayer::SetMaxDistance(float metres) {
    const float clamped = std::isnan(metres) ? 0.f : std::max(metres, 0.f);
    if (clamped == _maxDistance) return;
    _maxDistance = clamped;
    Refresh();
}

void AudioPlayer::SetRolloff(Rolloff rolloff) {
    if (rolloff == _rolloff) return;
    _rolloff = rolloff;
    Refresh();
}

void AudioPlayer::SetPosition(glm::vec3 position) {
    if (position == _position) return;
    // Stored even for a flat player, so raising the blend later uses the current position; until
    // then ParamsFor does not read it.
    _position = position;
    if (_spatialBlend > 0.f) Refresh();
}

void AudioPlayer::Play() {
    if (!_clip) {
        ASH_LOG_WARN("audio", "Play on a player without a clip");
        return;
    }
    // Also resumes paused one-shots, and clears the flag so that it matches the voice about to
    // start.
    UnPause();
    // Released before starting, so a restart at the limit can reuse its own place: 64 of 64 voices
    // drop to 63, then rise to 64. If the start is refused, the old sound is already gone and
    // _clipVoice is 0.
    ReleaseClipVoice();
    if (_engine) _clipVoice = _engine->StartVoice(*this, _clip, 1.f, false);
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        ASH_LOG_WARN("audio", "PlayOneShot without a clip");
        return;
    }
    if (!_engine) return;
    // There is no upper bound on the scale: 2 on a volume of 0.4 asks for 0.8.
    const float scale = std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f);
    // A refused start returns 0 and is not stored. The scale is kept because Refresh needs it to
    // recompute the gain.
    if (const uint32_t voice = _engine->StartVoice(*this, clip, scale, true)) _oneShots.push_back({voice, scale});
}

void AudioPlayer::Stop() {
    ReleaseAll();
    _paused = false;
}

void AudioPlayer::Pause() {
    if (_paused) return;
    // Set even when detached, so IsPaused still reports what was asked.
    _paused = true;
    if (!_engine) return;
    if (_clipVoice) _engine->_output->SetPaused(_clipVoice, true);
    for (const OneShot& shot : _oneShots) _engine->_output->SetPaused(shot.voice, true);
}

void AudioPlayer::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (!_engine) return;
    if (_clipVoice) _engine->_output->SetPaused(_clipVoice, false);
    for (const OneShot& shot : _oneShots) _engine->_output->SetPaused(shot.voice, false);
}

bool AudioPlayer::IsClipPlaying() const {
    // Asks the output, so a clip that has ended counts as stopped even before Reap returns its
    // voice.
    return _engine && _clipVoice && _engine->_output->State(_clipVoice) == detail::VoiceState::Playing;
}

bool AudioPlayer::IsPlaying() const {
    if (IsClipPlaying()) return true;
    if (!_engine) return false;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& shot) {
        return _engine->_output->State(shot.voice) == detail::VoiceState::Playing;
    });
}

double AudioPlayer::Time() const {
    if (!_engine || !_clipVoice) return 0.0;
    return _engine->_output->Position(_clipVoice);
}

}  // namespace ash
