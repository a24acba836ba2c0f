/*
 * Turns a sound file into an immutable clip. Load reads the bytes, Decode picks a decoder from
 * their content, and the result becomes either a shared clip or a logged error.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/detail/FileBytes.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <cstring>

namespace ash {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate), _channels(channels) {
    ASH_ASSERT(channels == 1 || channels == 2);
    ASH_ASSERT(sampleRate > 0);
    // Five samples with two channels fail.
    ASH_ASSERT(_samples.size() % size_t(channels) == 0);
}

DecodeResult AudioClip::Decode(std::span<const std::byte> bytes) {
    // The size test keeps memcmp within a short buffer. Anything without the "OggS" mark, empty
    // input included, goes to the WAV decoder.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeVorbis(bytes);
    return DecodeWav(bytes);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    auto bytes = detail::ReadFileBytes(path);
    // A read failure becomes a DecodeResult too, so both kinds of failure share one log line.
    DecodeResult result = bytes ? Decode(*bytes)
                                : DecodeResult::Fail(DecodeStatus::FileUnreadable, "cannot be opened or read");
    if (!result.Ok()) {
        ASH_LOG_ERROR("audio", "cannot load sound '{}': {} ({})", path.string(), result.message,
                      ToString(result.status));
        return nullptr;
    }
    return std::make_shared<const AudioClip>(path.stem().string(), std::move(result.audio.samples),
                                             result.audio.sampleRate, result.audio.channels);
}

}  // namespace ash
