/*
 * Checks WAV decoding against images built in memory, byte by byte, so that no sample files are
 * needed. Small writers append tags and little-endian numbers, and the builders above them
 * assemble chunks into whole files, truthful or deliberately wrong. Valid images must decode to
 * exact samples. Faulty ones must give the right status, a message that names the fault and no
 * samples. Two last tests cover a round trip through the writer and a path that cannot be read.
 */
#include "engine/audio/WavReader.h"
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ash {
namespace {

using Bytes = std::vector<std::byte>;

// Reads exactly four characters, so shorter names need their trailing space, as in "fmt ".
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::byte(tag[i]));
}
// Low byte first, and anything above 16 bits is dropped: 0x1234 is written as 34 12.
void PutU16(Bytes& b, uint32_t v) {
    b.push_back(std::byte(v & 0xff));
    b.push_back(std::byte((v >> 8) & 0xff));
}
// Low half first, which keeps the whole value little-endian: 8000 is 0x1F40 and is written as 40
// 1F 00 00.
void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xffff);
    PutU16(b, v >> 16);
}
// Takes ints so that bytes can be listed without casts; only the low eight bits of each are kept.
Bytes Raw(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(std::byte(v));
    return b;
}

// A WAV image described field by field, so each case breaks exactly one thing.
struct WavLayout {
    const char* magic = "RIFF";
    const char* form = "WAVE";
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::optional<uint16_t> blockAlign;  // default: consistent with channels and bits
    // The declared size of the fmt chunk. Above 16 the builder adds zero bytes to match; below 16
    // it still writes all 16, so a truly short chunk has to be made with Chunk instead.
    uint32_t formatSize = 16;
    bool withFormat = true;
    bool withData = true;
    Bytes data;
    std::optional<uint32_t> dataSize;  // default: data.size()
    Bytes before;                       // chunks before fmt
    Bytes after;                        // bytes after the data chunk
};

// Writes the header, the earlier chunks, fmt, data and the trailing bytes in that order, leaving
// out fmt or data when told to. Overrides change only the declared numbers and not the bytes that
// follow, which is how a file comes to contradict itself.
Bytes Build(const WavLayout& s) {
    Bytes b;
    PutTag(b, s.magic);
    PutU32(b, 0);  // readers must not trust it
    PutTag(b, s.form);
    b.insert(b.end(), s.before.begin(), s.before.end());
    if (s.withFormat) {
        PutTag(b, "fmt ");
        PutU32(b, s.formatSize);
        PutU16(b, s.encoding);
        PutU16(b, s.channels);
        PutU32(b, s.rate);
        // Bytes per frame: one channel of 16 bits gives 2, two channels give 4. The byte rate
        // below follows from it, so overriding the alignment changes both fields.
        const uint16_t align = s.blockAlign.value_or(uint16_t(s.channels * s.bits / 8));
        PutU32(b, s.rate * align);
        PutU16(b, align);
        PutU16(b, s.bits);
        for (uint32_t i = 16; i < s.formatSize; ++i) b.push_back(std::byte(0));
    }
    if (s.withData) {
        PutTag(b, "data");
        PutU32(b, s.dataSize.value_or(uint32_t(s.data.size())));
        b.insert(b.end(), s.data.begin(), s.data.end());
        // Chunks start on even offsets, so odd data gets a pad byte that the size field does not
        // count. The padding goes by the real data, even when the declared size is overridden.
        if (s.data.size() % 2) b.push_back(std::byte(0));
    }
    b.insert(b.end(), s.after.begin(), s.after.end());
    return b;
}

// Makes one complete chunk with a truthful size and padding, for layouts that the field-by-field
// builder cannot express.
Bytes Chunk(const char* tag, Bytes body) {
    Bytes b;
    PutTag(b, tag);
    PutU32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(std::byte(0));
    return b;
}

// "RIFF" <size> "WAVE" followed by the given chunks.
Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes b;
    PutTag(b, "RIFF");
    PutU32(b, 0);
    PutTag(b, "WAVE");
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// With encoding 0xFFFE the real encoding sits in the first two bytes of the sub-format, so 1 here
// must decode as PCM and 3 must be refused as encoding 3. Tests also cut this body short to leave
// the sub-format out.
Bytes Extensible(uint16_t subFormat) {
    // A 40-byte fmt chunk body: the common part, cbSize 22, valid bits, channel mask, sub-format GUID.
    Bytes b;
    PutU16(b, 0xFFFE);
    PutU16(b, 1);
    PutU32(b, 8000);
    PutU32(b, 16000);
    PutU16(b, 2);
    PutU16(b, 16);
    PutU16(b, 22);
    PutU16(b, 16);
    PutU32(b, 4);
    PutU16(b, subFormat);
    for (int i = 0; i < 14; ++i) b.push_back(std::byte(0));
    return b;
}

// Asking for more than there is returns the whole input, so the end iterator never passes the
// buffer.
Bytes Prefix(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(std::min(n, b.size()))); }

struct ValidCase {
    std::string name;
    Bytes file;
    int rate;
    int channels;
    std::vector<int16_t> samples;
};

TEST(WavReader, DecodesValidFiles) {
    WavLayout mono16;
    // Three little-endian samples that cover the extremes: 00 80 is -32768, ff 7f is 32767 and 01
    // 00 is 1.
    mono16.data = Raw({0x00, 0x80, 0xff, 0x7f, 0x01, 0x00});
    WavLayout stereo16 = mono16;
    stereo16.channels = 2;
    stereo16.rate = 44100;
    stereo16.data = Raw({0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f});
    WavLayout mono8;
    mono8.bits = 8;
    // 8-bit samples are unsigned with silence at 128 and widen as (value - 128) * 256: 0x00 gives
    // -32768, 0x80 gives 0 and 0xff gives 127 * 256 = 32512.
    mono8.data = Raw({0x00, 0x80, 0xff});
    WavLayout stereo8 = mono8;
    stereo8.channels = 2;
    stereo8.rate = 11025;
    stereo8.data = Raw({0x00, 0xff, 0x80, 0x81});
    // Odd-sized chunk before fmt (padding), a larger fmt chunk, and a partial trailing frame.
    WavLayout padded = mono16;
    padded.rate = 22050;
    padded.before = Chunk("LIST", Raw({1, 2, 3}));
    padded.formatSize = 18;
    // Five bytes hold two whole 16-bit frames, 16 and 32. The fifth is half a frame and must be
    // dropped without failing the file.
    padded.data = Raw({0x10, 0x00, 0x20, 0x00, 0x30});
    // A damaged chunk after everything needed is tolerated.
    WavLayout trailer = mono16;
    // The whole chunk is 48 bytes, 8 of header and 40 of body. Cut to 20, it still claims 40 bytes
    // but holds only 12.
    trailer.after = Prefix(Chunk("LIST", Bytes(40)), 20);
    WavLayout dataFirst;
    dataFirst.withFormat = false;
    dataFirst.data = Raw({0x02, 0x00});
    WavLayout fmtLast;
    fmtLast.withData = false;
    Bytes swapped = Build(dataFirst);
    {
        Bytes fmtOnly = Build(fmtLast);
        // Skips the 12 bytes of RIFF header in the second image, so just its fmt chunk is joined
        // on after the data.
        swapped.insert(swapped.end(), fmtOnly.begin() + 12, fmtOnly.end());
    }
    const Bytes extensible = Riff({Chunk("fmt ", Extensible(1)), Chunk("data", Raw({0x05, 0x00}))});

    const ValidCase cases[] = {
        {"16-bit mono", Build(mono16), 8000, 1, {-32768, 32767, 1}},
        {"16-bit stereo", Build(stereo16), 44100, 2, {1, -1, -32768, 32767}},
        {"8-bit mono widens around 128", Build(mono8), 8000, 1, {-32768, 0, 32512}},
        {"8-bit stereo", Build(stereo8), 11025, 2, {-32768, 32512, 0, 256}},
        {"padding, long fmt, partial frame dropped", Build(padded), 22050, 1, {16, 32}},
        {"damaged trailer", Build(trailer), 8000, 1, {-32768, 32767, 1}},
        {"data before fmt", swapped, 8000, 1, {2}},
        {"extensible PCM", extensible, 8000, 1, {5}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = DecodeWav(c.file);
        ASSERT_TRUE(r.Ok()) << r.message;
        EXPECT_EQ(r.audio.sampleRate, c.rate);
        EXPECT_EQ(r.audio.channels, c.channels);
        EXPECT_EQ(r.audio.samples, c.samples);
    }
}

struct BadCase {
    std::string name;
    Bytes file;
    DecodeStatus status;
    std::string mentions;  // the message must name the field at fault
};

TEST(WavReader, RejectsMalformedFilesWithAReason) {
    WavLayout good;
    good.data = Raw({0x00, 0x80, 0xff, 0x7f});
    const Bytes valid = Build(good);

    // Works on a copy of the good layout, so one row's change cannot leak into the next and each
    // row fails for its own reason alone.
    auto with = [&](auto change) {
        WavLayout s = good;
        change(s);
        return Build(s);
    };
    const BadCase cases[] = {
        {"zero-length file", {}, DecodeStatus::TooShort, "0 bytes"},
        {"cut inside the RIFF header", Prefix(valid, 8), DecodeStatus::TooShort, "8 bytes"},
        {"cut inside the fmt chunk", Prefix(valid, 24), DecodeStatus::Truncated, "fmt"},
        {"wrong magic", with([](WavLayout& s) { s.magic = "RIFX"; }), DecodeStatus::BadMagic, "RIFF"},
        {"not a WAVE form", with([](WavLayout& s) { s.form = "AVI "; }), DecodeStatus::BadMagic, "WAVE"},
        {"data chunk longer than the file", with([](WavLayout& s) { s.dataSize = 4000; }), DecodeStatus::Truncated,
         "data"},
        {"zero-length data chunk", with([](WavLayout& s) { s.data.clear(); }), DecodeStatus::NoSamples, "data"},
        {"less than one frame", with([](WavLayout& s) { s.channels = 2, s.data = Raw({1, 2, 3}); }),
         DecodeStatus::NoSamples, "frame"},
        {"no fmt chunk", with([](WavLayout& s) { s.withFormat = false; }), DecodeStatus::BadFormat, "fmt"},
        {"no data chunk", with([](WavLayout& s) { s.withData = false; }), DecodeStatus::MissingData, "data"},
        {"short fmt chunk", Riff({Chunk("fmt ", Prefix(Extensible(1), 14)), Chunk("data", Raw({0, 0}))}),
         DecodeStatus::BadFormat, "14 bytes"},
        {"float samples", with([](WavLayout& s) { s.encoding = 3; }), DecodeStatus::Unsupported, "encoding 3"},
        {"extensible float", Riff({Chunk("fmt ", Extensible(3)), Chunk("data", Raw({0, 0}))}),
         DecodeStatus::Unsupported, "encoding 3"},
        {"extensible without its sub-format", Riff({Chunk("fmt ", Prefix(Extensible(1), 24)), Chunk("data", Raw({0, 0}))}),
         DecodeStatus::BadFormat, "sub-format"},
        {"24-bit samples", with([](WavLayout& s) { s.bits = 24; }), DecodeStatus::Unsupported, "24 bits"},
        {"six channels", with([](WavLayout& s) { s.channels = 6; }), DecodeStatus::Unsupported, "6 channels"},
        {"zero channels", with([](WavLayout& s) { s.channels = 0; }), DecodeStatus::BadFormat, "channel"},
        {"zero rate", with([](WavLayout& s) { s.rate = 0; }), DecodeStatus::BadFormat, "rate"},
        {"inconsistent block align", with([](WavLayout& s) { s.blockAlign = 3; }), DecodeStatus::BadFormat, "align"},
        {"rate of 1 Hz", with([](WavLayout& s) { s.rate = 1; }), DecodeStatus::Unsupported, "sample rate 1 Hz"},
        {"rate of 2^31-1 Hz", with([](WavLayout& s) { s.rate = 0x7fffffff; }), DecodeStatus::Unsupported,
         "sample rate"},
        // The length limit counts real frames: eleven minutes of 8-bit mono at the lowest rate.
        {"longer than the clip limit",
         with([](WavLayout& s) {
             // 8-bit mono at the lowest rate costs one byte per frame and the fewest frames per
             // second, which keeps this overlong clip as small as it can be. The data is really
             // there, so the declared size is true and only the length limit can refuse it.
             s.rate = uint32_t(kMinSampleRate), s.bits = 8;
             s.data.assign(size_t(kMinSampleRate) * (kMaxClipSeconds + 60), std::byte(128));
         }),
         DecodeStatus::Unsupported, "longer than"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = DecodeWav(c.file);
        // The exact status matters, not just failure: a file refused for another reason than the
        // one its row sets up would otherwise pass unnoticed.
        EXPECT_EQ(r.status, c.status) << ToString(r.status) << ": " << r.message;
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
        EXPECT_TRUE(r.audio.samples.empty());
    }
}

// Eight values at two channels make four frames, including both 16-bit extremes. Equality is exact
// because 16-bit samples pass through with no scaling or rounding.
TEST(WavReader, WriterOutputReadsBackExactly) {
    const std::vector<int16_t> stereo = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    const DecodeResult r = DecodeWav(EncodeWav(stereo, 48000, 2));
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.audio.sampleRate, 48000);
    EXPECT_EQ(r.audio.channels, 2);
    EXPECT_EQ(r.audio.samples, stereo);
}

// A file that cannot be opened comes back as a status like any other refusal, so callers have a
// single result to check.
TEST(WavReader, MissingFileIsUnreadable) {
    EXPECT_EQ(ReadWavFile("/nonexistent/none.wav").status, DecodeStatus::FileUnreadable);
}

}  // namespace
}  // namespace ash
