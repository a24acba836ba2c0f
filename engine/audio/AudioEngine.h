#pragma once
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/PlayRecord.h"
#include "engine/audio/Spatial.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

namespace detail {
class AudioOutput;
struct VoiceParams;
}

enum class AudioOutputMode : uint8_t {
    Auto,    ///< the sound device if a real one opens, else the silent sink
    Device,  ///< the sound device even if it renders nowhere; the silent sink only when none opens
    Silent,  ///< never touch a device (headless runs, tests)
};

struct AudioSettings {
    AudioOutputMode output = AudioOutputMode::Auto;
    std::string device;  ///< device name; empty for the system default
    int maxVoices = 64;  ///< sounds at once, every player's clip and one-shots counted; later ones are dropped
};

/// The audio facility: one output (a sound device, or a silent sink that keeps the same bookkeeping on the
/// game clock), the players, the listener and the mixing buses. Never fails: with no usable device it
/// runs silent, and the game cannot tell but for IsSilent(). Main thread only. Players still alive when it
/// dies are detached, so the order of destruction does not matter.
class AudioEngine {
public:
    explicit AudioEngine(const AudioSettings& settings = {});
    /// Runs on the given output (tests render through a loopback device this way).
    explicit AudioEngine(std::unique_ptr<detail::AudioOutput> output, int maxVoices = 64);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool IsSilent() const;
    /// "silent" or the device's name.
    const std::string& OutputName() const;

    /// Advances by `dt` seconds of game time (negative or NaN counts as 0): the silent sink moves its sounds
    /// on by dt * pitch, and sounds that ended free their voices.
    void Update(float dt);
    /// Seconds of game time passed to Update so far.
    double Clock() const { return _clock; }

    AudioPlayer CreatePlayer(AudioBus bus = AudioBus::Effects);
    /// Sounds playing or paused right now, over every player.
    int VoiceCount() const { return _voiceCount; }
    int MaxVoices() const { return _maxVoices; }
    /// Sounds refused because MaxVoices were already playing.
    uint64_t DroppedSounds() const { return _droppedSounds; }

    /// Volume is clamped to [0, 1]. Changes apply at once to everything playing.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return _buses[size_t(bus)].volume; }
    void SetBusMuted(AudioBus bus, bool muted);
    bool IsBusMuted(AudioBus bus) const { return _buses[size_t(bus)].muted; }

    void SetListener(const ListenerPose& pose);
    const ListenerPose& Listener() const { return _listener; }

    /// While recording, every sound that starts is appended to Recorded(); off by default so a long run
    /// does not grow without bound. Turning it off keeps what was recorded.
    void SetRecording(bool recording) { _recording = recording; }
    bool IsRecording() const { return _recording; }
    std::span<const PlayRecord> Recorded() const { return _records; }
    void ClearRecorded() { _records.clear(); }
    /// How many recorded sounds used the clip named `clip`.
    size_t CountPlayed(std::string_view clip) const;

private:
    friend class AudioPlayer;

    void Register(AudioPlayer& player);
    void Unregister(AudioPlayer& player);
    /// Starts a voice for `player`: 0 when the clip is null or empty or the voice limit is reached.
    uint32_t StartVoice(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip, float scale,
                        bool oneShot);
    void ReleaseVoice(uint32_t voice);
    detail::VoiceParams ParamsFor(const AudioPlayer& player, float scale, bool loop) const;
    void RefreshAll(bool spatialOnly);

    std::unique_ptr<detail::AudioOutput> _output;
    std::vector<AudioPlayer*> _players;
    std::array<BusState, kAudioBusCount> _buses{};
    ListenerPose _listener;
    double _clock = 0.0;
    int _maxVoices;
    int _voiceCount = 0;
    uint64_t _droppedSounds = 0;
    bool _recording = false;
    std::vector<PlayRecord> _records;
};

}  // namespace ash
