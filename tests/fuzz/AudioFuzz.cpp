// Sound files, by content as the clip loader tells them apart; ASH_FUZZ_DECODER picks one decoder.
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const ash::DecodeResult r = ASH_FUZZ_DECODER(bytes);
    if (!r.Ok()) return 0;
    // What a decoder accepts, a clip can be built from.
    const ash::DecodeResult limits = ash::CheckClipLimits(r.audio.sampleRate, r.audio.channels,
                                                          r.audio.samples.size() / size_t(r.audio.channels));
    if (!limits.Ok() || r.audio.samples.empty() || r.audio.samples.size() % size_t(r.audio.channels) != 0)
        std::abort();
    ash::AudioClip clip("fuzz", r.audio.samples, r.audio.sampleRate, r.audio.channels);
    (void)clip.Length();
    return 0;
}
