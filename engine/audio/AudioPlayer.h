#pragma once
#include "engine/audio/AudioBus.h"
#include "engine/audio/Spatial.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace ash {

class AudioClip;
class AudioEngine;

/// Something that makes sound: a clip it plays (looping or not) plus any number of overlapping one-shots,
/// with volume, pitch, a bus and positional settings that apply to all of them; setting a value it already
/// has costs nothing, so callers may push their settings every frame. Created by
/// AudioEngine::CreatePlayer. Move-only; destroying it stops its sounds. If the engine dies first, the
/// player is detached: it keeps its settings, plays nothing and reports nothing playing.
class AudioPlayer {
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 8.f;

    /// A detached player (as if its engine had died).
    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(AudioPlayer&& other) noexcept;
    AudioPlayer& operator=(AudioPlayer&& other) noexcept;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    bool IsAttached() const { return _engine != nullptr; }

    /// The clip Play plays. Changing it stops the current clip (one-shots go on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    /// Linear volume, clamped to [0, 1]. Applies at once to everything playing.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    /// Playback rate (2 is an octave up and twice as fast), clamped to [kMinPitch, kMaxPitch]; NaN gives 1.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    /// Whether the clip started by Play repeats; one-shots never do.
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    void SetBus(AudioBus bus);
    AudioBus Bus() const { return _bus; }

    /// 0 is flat (same loudness and centred wherever it is), 1 fully positional; clamped to [0, 1].
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return _spatialBlend; }
    /// Metres; negative values are taken as 0.
    void SetMinDistance(float metres);
    float MinDistance() const { return _minDistance; }
    void SetMaxDistance(float metres);
    float MaxDistance() const { return _maxDistance; }
    void SetRolloff(Rolloff rolloff);
    Rolloff GetRolloff() const { return _rolloff; }
    /// World position in metres.
    void SetPosition(glm::vec3 position);
    glm::vec3 Position() const { return _position; }

    /// Starts the clip from its beginning (restarting it if it plays) and resumes a paused player.
    /// Without a clip it logs a warning and does nothing.
    void Play();
    /// Plays `clip` once over whatever already plays, at volume * volumeScale. Null clips are ignored with
    /// a warning.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Pauses everything that plays now; UnPause resumes it. One-shots started while paused do play.
    void Pause();
    void UnPause();
    bool IsPaused() const { return _paused; }
    /// True while the clip or any one-shot plays (false while paused).
    bool IsPlaying() const;
    /// True while the clip started by Play plays.
    bool IsClipPlaying() const;
    /// Seconds into the clip started by Play; 0 when it does not play.
    double Time() const;
    /// One-shots still sounding.
    size_t OneShotCount() const { return _oneShots.size(); }
    /// True while any sound of this player holds a voice (playing or paused). Cheap: asks no device.
    bool HasVoices() const { return _clipVoice != 0 || !_oneShots.empty(); }

private:
    friend class AudioEngine;
    struct OneShot {
        uint32_t voice;
        float scale;
    };

    AudioPlayer(AudioEngine& engine, AudioBus bus);
    void Refresh();
    void ReleaseClipVoice();
    void ReleaseAll();
    void Reap();
    void TakeOver(AudioPlayer& other);

    AudioEngine* _engine = nullptr;
    size_t _slot = 0;  // index in the engine's list of players
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _paused = false;
    AudioBus _bus = AudioBus::Effects;
    float _spatialBlend = 0.f;
    float _minDistance = 1.f;
    float _maxDistance = 50.f;
    Rolloff _rolloff = Rolloff::Linear;
    glm::vec3 _position{0.f};
    uint32_t _clipVoice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace ash
