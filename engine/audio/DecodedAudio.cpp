#include "engine/audio/DecodedAudio.h"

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
    return "unknown";
}

}  // namespace ash
