/*
 * Names decode statuses for messages and checks a clip's channel count, sample rate and length
 * against the engine's limits, returning a failure with a readable detail for the first limit
 * broken.
 */
#include "engine/audio/DecodedAudio.h"

#include <fmt/format.h>

namespace ash {

std::string_view ToString(DecodeStatus status) {
    switch (status) {
        case DecodeStatus::Ok: return "ok";
        case DecodeStatus::FileUnreadable: return "file unreadable";
        case DecodeStatus::TooShort: return "too short";
        case DecodeStatus::BadMagic: return "bad magic";
        case DecodeStatus::BadFormat: return "bad format";
        case DecodeStatus::Unsupported: return "unsupported";
        case DecodeStatus::MissingData: return "missing data";
        case DecodeStatus::Truncated: return "truncated";
        case DecodeStatus::NoSamples: return "no samples";
    }
    // Reached only by a value outside the listed cases. Leaving out a default lets compilers warn
    // when an enumerator is not handled.
    return "unknown";
}

DecodeResult CheckClipLimits(int64_t sampleRate, int64_t channels, uint64_t frames) {
    if (channels < 1) return DecodeResult::Fail(DecodeStatus::BadFormat, "channel count is 0");
    if (channels > kMaxChannels)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("{} channels (only mono and stereo play)", channels));
    // Must come before the length check, where a negative rate cast to uint64_t would become a
    // huge limit.
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("sample rate {} Hz is outside {}..{} Hz", sampleRate, kMinSampleRate,
                                              kMaxSampleRate));
    // A clip exactly at the limit passes: if the limit were 10 s, 480000 frames at 48000 Hz would
    // pass and 480001 would fail. Zero frames also pass here.
    if (frames > uint64_t(sampleRate) * kMaxClipSeconds)
        return DecodeResult::Fail(DecodeStatus::Unsupported,
                                  fmt::format("{} frames at {} Hz is longer than {} s", frames, sampleRate,
                                              kMaxClipSeconds));
    return {};
}

}  // namespace ash
