#pragma once
// Writer of 16-bit PCM WAV files (the format the reader takes back).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace ash {

/// The bytes of a canonical 44-byte-header WAV file holding `samples` (interleaved, `channels` per frame).
/// Asserts that channels is 1 or 2, the rate is positive and the sample count is a multiple of channels.
std::vector<std::byte> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels);

/// Writes EncodeWav's bytes to `path`, replacing the file; false (and a logged error) on failure.
bool WriteWavFile(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate, int channels);

}  // namespace ash
