/*
 * Builds a PCM WAV image in memory, header first and samples after, then optionally writes it to
 * disk in one go. The small put helpers append in call order, so the sequence of calls is the file
 * layout.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <fstream>

namespace ash {
namespace {

void PutTag(std::vector<std::byte>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(std::byte(tag[i]));
}
// Low byte first, whatever the host's order: 0x1234 is stored as 34 12.
void PutU16(std::vector<std::byte>& out, uint32_t v) {
    out.push_back(std::byte(v & 0xff));
    out.push_back(std::byte((v >> 8) & 0xff));
}
void PutU32(std::vector<std::byte>& out, uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

}  // namespace

std::vector<std::byte> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
    ASH_ASSERT(channels == 1 || channels == 2);
    ASH_ASSERT(sampleRate > 0);
    ASH_ASSERT(samples.size() % size_t(channels) == 0);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    const uint32_t blockAlign = uint32_t(channels) * 2;
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 44 - 8 = 36: four samples take 8 bytes
    // and give 44.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, uint32_t(channels));
    PutU32(out, uint32_t(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    PutU32(out, uint32_t(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    return out;
}

bool WriteWavFile(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate, int channels) {
    const std::vector<std::byte> bytes = EncodeWav(samples, sampleRate, channels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Catches a failed open as well as a failed write.
    if (!out) {
        ASH_LOG_ERROR("audio", "cannot write sound file '{}'", path.string());
        return false;
    }
    return true;
}

}  // namespace ash
