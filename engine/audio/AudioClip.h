#pragma once
#include "engine/audio/DecodedAudio.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ash {

/// Decoded sound data: interleaved signed 16-bit samples, mono or stereo. Immutable once built; shared
/// (std::shared_ptr<const AudioClip>) between the players that play it, which keep it alive while they do.
class AudioClip {
public:
    static constexpr std::string_view kAssetType = "AudioClip";

    /// Asserts that channels is 1 or 2, the rate is positive and samples hold whole frames.
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels);

    /// Loads a WAV or Ogg Vorbis file (told apart by content, not extension); the clip is named after the
    /// file's stem ("Sounds/Effects/Win.wav" gives "Win"). nullptr, with one logged error naming the file
    /// and the fault, when it is missing, malformed or outside the clip limits of DecodedAudio.h.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    /// Decodes a file image by content; the status says why it failed.
    static DecodeResult Decode(std::span<const std::byte> bytes);

    const std::string& Name() const { return _name; }
    std::span<const int16_t> Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t FrameCount() const { return _samples.size() / size_t(_channels); }
    /// Seconds at pitch 1.
    double Length() const { return double(FrameCount()) / _sampleRate; }

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _sampleRate;
    int _channels;
};

}  // namespace ash
