/*
 * Decodes a RIFF/WAVE image held in memory into interleaved 16-bit samples. One pass walks the
 * chunks, parsing and checking the format as it is met and only noting where the sample data lies,
 * so the two may come in either order. Conversion starts after both are found and the clip limits
 * have passed. A failure returns at once with a status and a message, and the file-reading entry
 * point merely loads the bytes and hands them on.
 */
#include "engine/audio/WavReader.h"

#include "engine/audio/detail/FileBytes.h"

#include <fmt/format.h>

#include <cstring>
#include <optional>

namespace ash {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kMinFormatSize = 16;
constexpr size_t kExtensibleFormatSize = 40;

// The read helpers assemble little-endian values byte by byte, so neither alignment nor the host's
// byte order matters. They do no bounds check: callers must have proved that the bytes exist.
uint16_t ReadU16(std::span<const std::byte> b, size_t at) {
    return uint16_t(uint16_t(b[at]) | uint16_t(b[at + 1]) << 8);
}
uint32_t ReadU32(std::span<const std::byte> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
bool HasTag(std::span<const std::byte> b, size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// Fills `out` as it goes, so its fields are meaningful only when the result is Ok. The zero and
// range checks here are what later let the decoder divide by the block align and assume 8 or 16
// bits.
DecodeResult ParseFormat(std::span<const std::byte> body, Format& out) {
    if (body.size() < kMinFormatSize)
        return DecodeResult::Fail(DecodeStatus::BadFormat,
                                  fmt::format("fmt chunk is {} bytes, needs at least {}", body.size(), kMinFormatSize));
    out.encoding = ReadU16(body, 0);
    out.channels = ReadU16(body, 2);
    // The mask keeps the rate a non-negative int; 0x80000000 becomes 0 and is refused below.
    out.sampleRate = int(ReadU32(body, 4) & 0x7fffffffu);
    out.blockAlign = ReadU16(body, 12);
    out.bitsPerSample = ReadU16(body, 14);
    if (out.encoding == kFormatExtensible) {
        // The real encoding is the first two bytes of the sub-format GUID.
        if (body.size() < kExtensibleFormatSize)
            return DecodeResult::Fail(DecodeStatus::BadFormat, "extensible fmt chunk is missing its sub-format");
        out.encoding = ReadU16(body, 24);
    }
    if (out.encoding != kFormatPcm)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("encoding {} is not integer PCM", out.encoding));
    if (out.channels == 0) return DecodeResult::Fail(DecodeStatus::BadFormat, "channel count is 0");
    if (out.channels > 2)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("{} channels (only mono and stereo play)", out.channels));
    if (out.sampleRate == 0) return DecodeResult::Fail(DecodeStatus::BadFormat, "sample rate is 0");
    if (out.bitsPerSample != 8 && out.bitsPerSample != 16)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("{} bits per sample (only 8 and 16 play)", out.bitsPerSample));
    // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes per frame, mono at 8 bits needs 1.
    const int expectedAlign = out.channels * out.bitsPerSample / 8;
    if (out.blockAlign != expectedAlign)
        return DecodeResult::Fail(DecodeStatus::BadFormat, fmt::format("block align is {}, {} channels of {} bits need {}",
                                                                       out.blockAlign, out.channels,
                                                                       out.bitsPerSample, expectedAlign));
    return {};
}

}  // namespace

DecodeResult DecodeWav(std::span<const std::byte> bytes) {
    if (bytes.size() < kRiffHeaderSize)
        return DecodeResult::Fail(DecodeStatus::TooShort,
                                  fmt::format("{} bytes, a WAV header needs {}", bytes.size(), kRiffHeaderSize));
    if (!HasTag(bytes, 0, "RIFF")) return DecodeResult::Fail(DecodeStatus::BadMagic, "does not start with 'RIFF'");
    if (!HasTag(bytes, 8, "WAVE")) return DecodeResult::Fail(DecodeStatus::BadMagic, "RIFF form is not 'WAVE'");

    // The RIFF size field is unreliable in the wild (streamed writers leave it 0), so chunks are walked
    // against the real length. Chunks may come in any order; odd-sized ones are padded to even.
    std::optional<Format> format;
    // A view into the caller's bytes; nothing is copied until the samples are converted.
    std::span<const std::byte> data;
    bool haveData = false;
    size_t at = kRiffHeaderSize;
    // A tail shorter than a chunk header ends the walk without an error. The padding step may
    // leave `at` one past the end, which this test also ends.
    while (at + kChunkHeaderSize <= bytes.size()) {
        const bool isFormat = HasTag(bytes, at, "fmt ");
        const bool isData = HasTag(bytes, at, "data");
        const uint64_t size = ReadU32(bytes, at + 4);
        const size_t body = at + kChunkHeaderSize;
        // The size is held in 64 bits, so adding a claim near 4 GiB cannot wrap round and pass the
        // test.
        if (body + size > bytes.size()) {
            if (!isFormat && !isData && format && haveData) break;  // a damaged trailer after all we need
            return DecodeResult::Fail(DecodeStatus::Truncated,
                                      fmt::format("'{}' chunk claims {} bytes, only {} remain",
                                                  std::string(reinterpret_cast<const char*>(bytes.data() + at), 4),
                                                  size, bytes.size() - body));
        }
        if (isFormat) {
            // A repeated format chunk starts from a fresh Format and replaces the earlier one; a
            // repeated data chunk likewise wins over the first.
            format.emplace();
            DecodeResult parsed = ParseFormat(bytes.subspan(body, size_t(size)), *format);
            if (!parsed.Ok()) return parsed;
        } else if (isData) {
            data = bytes.subspan(body, size_t(size));
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + size_t(size) + size_t(size & 1);
    }
    if (!format) return DecodeResult::Fail(DecodeStatus::BadFormat, "no 'fmt ' chunk");
    if (!haveData) return DecodeResult::Fail(DecodeStatus::MissingData, "no 'data' chunk");

    // The block align is 1, 2 or 4 once the format has parsed. Ten bytes at 4 per frame give 2
    // frames, and the last 2 bytes are left out.
    const size_t frames = data.size() / size_t(format->blockAlign);
    if (frames == 0)
        return DecodeResult::Fail(DecodeStatus::NoSamples,
                                  fmt::format("'data' chunk of {} bytes holds no whole frame", data.size()));
    // Checked before the resize, so a clip over the limits allocates no sample storage.
    if (DecodeResult limits = CheckClipLimits(format->sampleRate, format->channels, frames); !limits.Ok())
        return limits;

    DecodeResult result;
    result.audio.sampleRate = format->sampleRate;
    result.audio.channels = format->channels;
    const size_t count = frames * size_t(format->channels);
    result.audio.samples.resize(count);
    if (format->bitsPerSample == 8) {
        // Unsigned 8-bit is centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        for (size_t i = 0; i < count; ++i) result.audio.samples[i] = int16_t((int(data[i]) - 128) * 256);
    } else {
        // The cast reinterprets the 16 bits as signed, so 0xFFFF becomes -1.
        for (size_t i = 0; i < count; ++i) result.audio.samples[i] = int16_t(ReadU16(data, i * 2));
    }
    return result;
}

// The loaded bytes stay alive in the optional while they are decoded; the result owns its own
// samples and does not refer to them.
DecodeResult ReadWavFile(const std::filesystem::path& path) {
    auto bytes = detail::ReadFileBytes(path);
    if (!bytes) return DecodeResult::Fail(DecodeStatus::FileUnreadable, "cannot be opened or read");
    return DecodeWav(*bytes);
}

}  // namespace ash
