#pragma once
// Reader of RIFF/WAVE files holding PCM samples: 8-bit unsigned or 16-bit signed, mono or stereo, any rate.
#include "engine/audio/DecodedAudio.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace ash {

/// Decodes a whole WAV file image. Unknown chunks are skipped; 8-bit samples are widened to 16 bits; a
/// trailing partial frame is dropped. Never throws: malformed input, or a rate or length outside the clip
/// limits (DecodedAudio.h), gives a status and a message.
DecodeResult DecodeWav(std::span<const std::byte> bytes);

/// Reads and decodes a file; FileUnreadable when it cannot be read.
DecodeResult ReadWavFile(const std::filesystem::path& path);

}  // namespace ash
