#pragma once
// The common result of every audio file decoder: interleaved signed 16-bit frames, or why there are none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class DecodeStatus : uint8_t {
    Ok,
    FileUnreadable,  ///< the file could not be opened or read
    TooShort,        ///< fewer bytes than the smallest header (an empty file included)
    BadMagic,        ///< not a container this decoder knows
    BadFormat,       ///< the format description is missing or inconsistent
    Unsupported,     ///< a valid file in an encoding, bit depth or channel count we do not play
    MissingData,     ///< no sample data
    Truncated,       ///< a chunk or stream claims more bytes than the file holds
    NoSamples,       ///< the data holds no whole frame
};

std::string_view ToString(DecodeStatus status);

/// What any decoder accepts. A file outside these is refused before its samples are decoded, so a few
/// crafted header bytes cannot make the game allocate gigabytes or play a clip at 1 Hz.
inline constexpr int kMinSampleRate = 4000;
inline constexpr int kMaxSampleRate = 192000;
inline constexpr int kMaxChannels = 2;
inline constexpr int kMaxClipSeconds = 600;

struct DecodedAudio {
    int sampleRate = 0;            ///< frames per second
    int channels = 0;              ///< 1 (mono) or 2 (stereo, left first)
    std::vector<int16_t> samples;  ///< interleaved; size is a multiple of channels
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Ok;
    std::string message;  ///< what was wrong, naming the field; empty when Ok
    DecodedAudio audio;

    bool Ok() const { return status == DecodeStatus::Ok; }
    static DecodeResult Fail(DecodeStatus status, std::string message) {
        DecodeResult r;
        r.status = status;
        r.message = std::move(message);
        return r;
    }
};

/// Ok when a clip of this rate, channel count and length in frames is within the limits above; else
/// the status and a message naming the field.
DecodeResult CheckClipLimits(int64_t sampleRate, int64_t channels, uint64_t frames);

}  // namespace ash
