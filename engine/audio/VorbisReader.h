#pragma once
// Reader of Ogg Vorbis files (mono or stereo), decoded whole into 16-bit samples.
#include "engine/audio/DecodedAudio.h"

#include <cstddef>
#include <span>

namespace ash {

/// Decodes a whole Ogg Vorbis file image. Never throws: a broken stream, or one whose declared rate,
/// channel count or length is outside the clip limits (DecodedAudio.h), gives a status and a message.
DecodeResult DecodeVorbis(std::span<const std::byte> bytes);

}  // namespace ash
