#include "engine/audio/VorbisReader.h"

// Debian's libstb carries the decoder's implementation; this file only needs its declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <fmt/format.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ash {

DecodeResult DecodeVorbis(std::span<const std::byte> bytes) {
    if (bytes.size() < 4) return DecodeResult::Fail(DecodeStatus::TooShort, fmt::format("{} bytes", bytes.size()));
    if (std::memcmp(bytes.data(), "OggS", 4) != 0)
        return DecodeResult::Fail(DecodeStatus::BadMagic, "does not start with 'OggS'");
    if (bytes.size() > size_t(INT_MAX)) return DecodeResult::Fail(DecodeStatus::Unsupported, "file too large");

    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                int(bytes.size()), &channels, &rate, &decoded);
    // The decoder allocates with malloc; own it at once so every path below frees it.
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) return DecodeResult::Fail(DecodeStatus::BadFormat, "not a decodable Vorbis stream");
    if (channels < 1 || channels > 2)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("{} channels (only mono and stereo play)", channels));
    if (rate <= 0) return DecodeResult::Fail(DecodeStatus::BadFormat, "sample rate is 0");
    if (frames == 0) return DecodeResult::Fail(DecodeStatus::NoSamples, "the stream holds no samples");

    DecodeResult result;
    result.audio.sampleRate = rate;
    result.audio.channels = channels;
    result.audio.samples.assign(decoded, decoded + size_t(frames) * size_t(channels));
    return result;
}

}  // namespace ash
