#include "engine/audio/VorbisReader.h"
#include "engine/audio/detail/FileBytes.h"
#include "engine/core/Random.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace ash {
namespace {

namespace fs = std::filesystem;

// How a crafted file differs from an honest one: the identification header's bytes (channels at 11,
// rate at 12..15) are edited before paging, and the last page can claim any length. libogg computes
// the page checksums, so the decoder sees well-formed pages that carry the lie.
struct Craft {
    std::function<void(std::vector<unsigned char>& ident)> ident;
    std::optional<int64_t> lastGranule;
};

std::vector<std::byte> EncodeOgg(int channels, int rate, int frames, const Craft& craft = {}) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.1f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);

    std::vector<std::byte> out;
    auto drain = [&] {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page)) {
            for (auto [data, size] : {std::pair{page.header, page.header_len}, std::pair{page.body, page.body_len}}) {
                auto* bytes = reinterpret_cast<const std::byte*>(data);
                out.insert(out.end(), bytes, bytes + size);
            }
        }
    };

    ogg_packet identPacket, commentPacket, setupPacket;
    vorbis_analysis_headerout(&dsp, &comment, &identPacket, &commentPacket, &setupPacket);
    std::vector<unsigned char> ident(identPacket.packet, identPacket.packet + identPacket.bytes);
    if (craft.ident) craft.ident(ident);
    identPacket.packet = ident.data();
    identPacket.bytes = long(ident.size());
    ogg_stream_packetin(&stream, &identPacket);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &setupPacket);
    drain();

    for (int done = 0; done <= frames;) {
        const int chunk = std::min(1024, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < chunk; ++i) buffer[c][i] = 0.5f * std::sin(float(done + i) * 0.05f * float(c + 1));
        }
        vorbis_analysis_wrote(&dsp, chunk);  // 0 marks the end of input
        done += chunk > 0 ? chunk : 1;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                if (packet.e_o_s && craft.lastGranule) packet.granulepos = *craft.lastGranule;
                ogg_stream_packetin(&stream, &packet);
                // A page per packet: the decoder dates the stream's start from its first audio page, so
                // a lying last page needs honest ones before it.
                drain();
            }
        }
    }
    drain();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(VorbisReader, DecodesAnHonestStreamOfEitherLayout) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const DecodeResult r = DecodeVorbis(EncodeOgg(channels, 22050, 4410));
        ASSERT_TRUE(r.Ok()) << r.message;
        EXPECT_EQ(r.audio.channels, channels);
        EXPECT_EQ(r.audio.sampleRate, 22050);
        EXPECT_EQ(r.audio.samples.size(), size_t(4410 * channels));
    }
}

TEST(VorbisReader, RefusesCraftedHeadersAndAbsurdClaims) {
    struct Case {
        const char* name;
        Craft craft;
        DecodeStatus status;
        const char* fault;  // part of the message
    };
    auto ident = [](std::function<void(std::vector<unsigned char>&)> edit) { return Craft{std::move(edit), {}}; };
    const Case cases[] = {
        {"no channels", ident([](auto& b) { b[11] = 0; }), DecodeStatus::BadFormat, "cannot open"},
        {"three channels", ident([](auto& b) { b[11] = 3; }), DecodeStatus::BadFormat, ""},
        {"255 channels", ident([](auto& b) { b[11] = 255; }), DecodeStatus::BadFormat, ""},
        {"rate 0", ident([](auto& b) { PutU32(b, 12, 0); }), DecodeStatus::BadFormat, "cannot open"},
        {"rate 1 Hz", ident([](auto& b) { PutU32(b, 12, 1); }), DecodeStatus::Unsupported, "sample rate 1 Hz"},
        {"rate 2^31-1", ident([](auto& b) { PutU32(b, 12, 0x7fffffff); }), DecodeStatus::Unsupported,
         "sample rate"},
        {"rate with the top bit set", ident([](auto& b) { PutU32(b, 12, 0x80000000u); }), DecodeStatus::BadFormat,
         ""},
        {"length of 2^60 frames", Craft{{}, int64_t(1) << 60}, DecodeStatus::Unsupported, "longer than"},
        {"length of an hour", Craft{{}, int64_t(22050) * 3600}, DecodeStatus::Unsupported, "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = DecodeVorbis(EncodeOgg(1, 22050, 4410, c.craft));
        EXPECT_FALSE(r.Ok());
        // Some edits are caught by the decoder's own header checks, some only by ours: either refuses.
        if (c.status == DecodeStatus::Unsupported) {
            EXPECT_EQ(r.status, c.status) << r.message;
        } else {
            EXPECT_TRUE(r.status == DecodeStatus::BadFormat || r.status == DecodeStatus::Unsupported) << r.message;
        }
        EXPECT_NE(r.message.find(c.fault), std::string::npos) << r.message;
        EXPECT_TRUE(r.audio.samples.empty());
    }
}

// Cut and damaged copies of a real file either decode or are refused with a reason; under the sanitizer
// build any read outside the image, bad free or null dereference fails the test.
TEST(VorbisReader, CutOrDamagedStreamsNeverCrash) {
    const auto bytes = detail::ReadFileBytes(fs::path(ASH_TEST_DATA) / "tone_stereo.ogg");
    ASSERT_TRUE(bytes);
    auto check = [](std::span<const std::byte> image, const std::string& what) {
        const DecodeResult r = DecodeVorbis(image);
        if (r.Ok()) {
            EXPECT_FALSE(r.audio.samples.empty()) << what;
            EXPECT_EQ(r.audio.samples.size() % size_t(r.audio.channels), 0u) << what;
        } else {
            EXPECT_FALSE(r.message.empty()) << what;
        }
    };
    for (size_t cut = 0; cut < bytes->size(); cut += 37) check(std::span(*bytes).first(cut), "cut at " + std::to_string(cut));
    // Found by fuzzing: a last page with a wild sequence number and no body, then bytes that are no page.
    for (const char* found : {"crafted_last_page.ogg"}) {
        const auto image = detail::ReadFileBytes(fs::path(ASH_TEST_DATA) / found);
        ASSERT_TRUE(image) << found;
        check(*image, found);
    }
    Random random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::byte> damaged = *bytes;
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            damaged[random.NextU64() % damaged.size()] = std::byte(random.NextU64());
        check(damaged, "damage round " + std::to_string(round));
    }
}

}  // namespace
}  // namespace ash
