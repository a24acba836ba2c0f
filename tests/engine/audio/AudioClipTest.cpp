/*
 * Writes small sound files into a scratch directory, loads them with AudioClip::Load and checks
 * the decoded format, length and name, or the null result and the logged error. WAV input is
 * encoded in memory, while Ogg input comes from the test data folder and is rewritten under
 * another name or damaged first. SetUp must have made the directory before Write is used, and
 * TearDown removes it with everything inside.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/audio/detail/FileBytes.h"
#include "engine/core/Log.h"
#include "tests/engine/core/LogRecorder.h"


#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ash {
namespace {

namespace fs = std::filesystem;

// Collects what the audio category logs while it lives.
struct LogCapture : test::LogRecorder {
    LogCapture() : LogRecorder("audio") {}
};

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory,
        // which TearDown deletes whole.
        _dir = fs::temp_directory_path() / ("ash_audio_clip_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path Write(const std::string& name, std::span<const std::byte> bytes) {
        const fs::path path = _dir / name;
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }

    fs::path _dir;
};

// Loudness as a fraction of full scale: samples all at 16384 give 0.5. An empty span gives 0
// instead of dividing by zero.
double Rms(std::span<const int16_t> samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size())) / 32768.0;
}

TEST_F(AudioClipFiles, LoadsAWavNamedAfterItsStem) {
    // Stereo samples are interleaved, so 2205 frames take 4410 values, and 2205 / 22050 gives the
    // 0.1 s checked below.
    const std::vector<int16_t> samples(2205 * 2, 100);
    const fs::path path = Write("Win.wav", EncodeWav(samples, 22050, 2));
    const auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Win");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 2205u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
}

TEST_F(AudioClipFiles, BrokenFilesGiveNullAndOneErrorNamingFileAndFault) {
    const std::vector<int16_t> samples(100, 5);
    std::vector<std::byte> truncated = EncodeWav(samples, 8000, 1);
    // The 100 samples alone need 200 bytes, so cutting the whole file to 100 is certain to lose
    // sound data.
    truncated.resize(100);  // the data chunk now claims more than is there
    struct Case {
        std::string name;
        fs::path path;
        std::string fault;
    };
    const Case cases[] = {
        {"truncated", Write("Cut.wav", truncated), "truncated"},
        {"empty", Write("Empty.wav", {}), "too short"},
        {"missing", _dir / "Missing.wav", "file unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the line count below covers a single load.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr);
        const std::string text = log.Text();
        EXPECT_NE(text.find(c.path.string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(AudioClipFiles, LoadsOggVorbisByContent) {
    struct Case {
        const char* file;
        int channels;
    };
    for (const Case& c : {Case{"tone_mono.ogg", 1}, Case{"tone_stereo.ogg", 2}}) {
        SCOPED_TRACE(c.file);
        // Content decides, not the extension.
        const auto bytes = detail::ReadFileBytes(fs::path(ASH_TEST_DATA) / c.file);
        ASSERT_TRUE(bytes);
        const auto clip = AudioClip::Load(Write("Tone.wav", *bytes));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "Tone");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_NEAR(clip->Length(), 0.25, 0.01);
        // Length and format could be right for a silent buffer, so this checks that real sound was
        // decoded.
        EXPECT_GT(Rms(clip->Samples()), 0.1);
    }
}

TEST_F(AudioClipFiles, RejectsABrokenOggStream) {
    auto bytes = detail::ReadFileBytes(fs::path(ASH_TEST_DATA) / "tone_mono.ogg");
    ASSERT_TRUE(bytes);
    // The untouched start still marks the content as Ogg, so the refusal has to come from the
    // damaged remainder.
    for (size_t i = 28; i < bytes->size(); ++i) (*bytes)[i] = std::byte(0x5a);  // keep only the first page header
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(Write("Garbled.ogg", *bytes)), nullptr);
    EXPECT_NE(log.Text().find("Garbled.ogg"), std::string::npos);
}

}  // namespace
}  // namespace ash
