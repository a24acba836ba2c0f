#include "engine/audio/VorbisReader.h"

// The header's ready-made stdio callbacks are unused here and would warn.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ash {
namespace {

// The decoder reads the file image through these callbacks, so it never touches the file system and a
// short or lying file ends at the image's end.
struct MemoryCursor {
    std::span<const std::byte> bytes;
    size_t at = 0;
};

size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
    auto& cursor = *static_cast<MemoryCursor*>(source);
    if (size == 0) return 0;
    const size_t wanted = std::min(count, (cursor.bytes.size() - cursor.at) / size);
    if (wanted == 0) return 0;
    std::memcpy(out, cursor.bytes.data() + cursor.at, wanted * size);
    cursor.at += wanted * size;
    return wanted;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto& cursor = *static_cast<MemoryCursor*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = ogg_int64_t(cursor.at); break;
        case SEEK_END: base = ogg_int64_t(cursor.bytes.size()); break;
        default: return -1;
    }
    if (offset < -base || offset > ogg_int64_t(cursor.bytes.size()) - base) return -1;
    cursor.at = size_t(base + offset);
    return 0;
}

long TellBytes(void* source) { return long(static_cast<MemoryCursor*>(source)->at); }

const char* Describe(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_EFAULT: return "decoder fault";
        case OV_EIMPL: return "unsupported stream feature";
        case OV_EINVAL: return "invalid stream";
        case OV_ENOTVORBIS: return "not a Vorbis stream";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADLINK: return "broken link in the stream";
        case OV_ENOSEEK: return "stream not seekable";
        case OV_HOLE: return "interrupted data";
        default: return "decoder error";
    }
}

// Owns the decoder state once ov_open_callbacks has succeeded (it must not be cleared otherwise).
class OpenStream {
public:
    explicit OpenStream(OggVorbis_File& file) : _file(file) {}
    ~OpenStream() { ov_clear(&_file); }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;

private:
    OggVorbis_File& _file;
};

// Samples decoded up front before growing on demand: the declared length is the file's own claim and
// may be a lie, so it never sizes an allocation by itself.
constexpr size_t kInitialReserve = size_t(1) << 20;

}  // namespace

DecodeResult DecodeVorbis(std::span<const std::byte> bytes) {
    if (bytes.size() < 4) return DecodeResult::Fail(DecodeStatus::TooShort, fmt::format("{} bytes", bytes.size()));
    if (std::memcmp(bytes.data(), "OggS", 4) != 0)
        return DecodeResult::Fail(DecodeStatus::BadMagic, "does not start with 'OggS'");

    MemoryCursor cursor{bytes};
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks);
    if (opened != 0)
        return DecodeResult::Fail(DecodeStatus::BadFormat, fmt::format("cannot open: {}", Describe(opened)));
    OpenStream guard(file);

    // A chained file may change its format between links; a clip has one format throughout.
    const vorbis_info* first = ov_info(&file, 0);
    if (!first) return DecodeResult::Fail(DecodeStatus::BadFormat, "no stream information");
    const long links = ov_streams(&file);
    for (long link = 1; link < links; ++link) {
        const vorbis_info* info = ov_info(&file, int(link));
        if (!info || info->channels != first->channels || info->rate != first->rate)
            return DecodeResult::Fail(DecodeStatus::Unsupported,
                                      fmt::format("link {} changes the channel count or rate", link));
    }
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    if (declared < 0)
        return DecodeResult::Fail(DecodeStatus::BadFormat,
                                  fmt::format("no declared length: {}", Describe(int(declared))));
    if (DecodeResult limits = CheckClipLimits(first->rate, first->channels, uint64_t(declared)); !limits.Ok())
        return limits;
    if (declared == 0) return DecodeResult::Fail(DecodeStatus::NoSamples, "the stream declares no samples");

    const int channels = first->channels;
    const uint64_t maxFrames = uint64_t(first->rate) * kMaxClipSeconds;
    DecodeResult result;
    result.audio.sampleRate = int(first->rate);
    result.audio.channels = channels;
    std::vector<int16_t>& samples = result.audio.samples;
    samples.reserve(std::min(size_t(declared) * size_t(channels), kInitialReserve));

    char buffer[8192];
    int holes = 0;
    for (;;) {
        int link = 0;
        const long got = ov_read(&file, buffer, sizeof buffer, /*bigendianp=*/0, /*word=*/2, /*sgned=*/1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) {
            // A damaged or missing page: the decoder resynchronises on the next one.
            ++holes;
            continue;
        }
        if (got < 0)
            return DecodeResult::Fail(DecodeStatus::BadFormat,
                                      fmt::format("decoding stopped after {} frames: {}",
                                                  samples.size() / size_t(channels), Describe(int(got))));
        const vorbis_info* info = ov_info(&file, link);
        if (!info || info->channels != channels || info->rate != first->rate)
            return DecodeResult::Fail(DecodeStatus::Unsupported, "the stream changes its channel count or rate");
        const size_t count = size_t(got) / sizeof(int16_t);
        if ((samples.size() + count) / size_t(channels) > maxFrames)
            return DecodeResult::Fail(DecodeStatus::Unsupported,
                                      fmt::format("decodes to more than {} s at {} Hz", kMaxClipSeconds,
                                                  first->rate));
        const size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, buffer, count * sizeof(int16_t));
    }
    // A whole frame per channel count, whatever the decoder handed out last.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    if (samples.empty())
        return DecodeResult::Fail(DecodeStatus::NoSamples,
                                  holes ? "no decodable audio (damaged pages)" : "the stream holds no samples");
    return result;
}

}  // namespace ash
