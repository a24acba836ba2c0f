// The device path rendered offline through a loopback device: what the player would actually hear.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/detail/OpenAlOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ash {
namespace {

constexpr int kRate = 8000;

std::shared_ptr<const AudioClip> Tone(double seconds) {
    std::vector<int16_t> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(12000 * std::sin(2 * 3.14159265358979 * 440.0 * double(i) / kRate));
    return std::make_shared<const AudioClip>("Tone", std::move(samples), kRate, 1);
}

struct Levels {
    double left = 0;
    double right = 0;
};

class DeviceOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto output = detail::OpenAlOutput::OpenLoopback(kRate, why);
        if (!output) GTEST_SKIP() << why;
        _output = output.get();
        _engine = std::make_unique<AudioEngine>(std::move(output));
    }

    // RMS of each channel over `seconds` of rendered sound.
    Levels Render(double seconds) {
        std::vector<int16_t> frames(size_t(seconds * kRate) * 2);
        _output->RenderStereo(frames);
        Levels l;
        for (size_t i = 0; i < frames.size(); i += 2) {
            l.left += double(frames[i]) * frames[i];
            l.right += double(frames[i + 1]) * frames[i + 1];
        }
        const double n = double(frames.size() / 2);
        return {std::sqrt(l.left / n), std::sqrt(l.right / n)};
    }

    // The device applies a gain change over its next mixing block, with a short ramp.
    void Settle() {
        for (int i = 0; i < 5; ++i) Render(0.01);
    }

    detail::OpenAlOutput* _output = nullptr;
    std::unique_ptr<AudioEngine> _engine;
};

TEST_F(DeviceOutput, PositionalSoundsPanTowardsTheirSide) {
    struct Case {
        std::string name;
        glm::vec3 position;
        bool rightLouder;
    };
    // The listener stands at the origin looking along +Z, so +X is on its right.
    const Case cases[] = {{"right", {3.f, 0.f, 1.f}, true}, {"left", {-3.f, 0.f, 1.f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioPlayer player = _engine->CreatePlayer();
        player.SetSpatialBlend(1.f);
        player.SetPosition(c.position);
        player.SetClip(Tone(1.0));
        player.SetLoop(true);
        player.Play();
        const Levels l = Render(0.25);
        const double louder = c.rightLouder ? l.right : l.left;
        const double quieter = c.rightLouder ? l.left : l.right;
        EXPECT_GT(louder, 500.0);
        EXPECT_GT(louder, 2.0 * quieter);
    }
}

TEST_F(DeviceOutput, MutingABusSilencesWhatAlreadyPlays) {
    AudioPlayer music = _engine->CreatePlayer(AudioBus::Music);
    music.SetClip(Tone(1.0));
    music.SetLoop(true);
    music.Play();
    EXPECT_GT(Render(0.1).left, 500.0);
    _engine->SetBusMuted(AudioBus::Music, true);
    Settle();
    EXPECT_LT(Render(0.1).left, 5.0);  // dither noise only
    _engine->SetBusMuted(AudioBus::Music, false);
    Settle();
    EXPECT_GT(Render(0.1).left, 500.0);
}

// The device and the silent sink must agree on when a one-shot ends, or headless tests would lie.
TEST_F(DeviceOutput, OneShotLastsLengthOverPitchLikeTheSilentSink) {
    AudioPlayer player = _engine->CreatePlayer();
    player.SetPitch(2.f);
    player.PlayOneShot(Tone(0.5));
    Render(0.2);
    EXPECT_TRUE(player.IsPlaying());
    Render(0.1);
    EXPECT_FALSE(player.IsPlaying());
    _engine->Update(0.3f);
    EXPECT_EQ(_engine->VoiceCount(), 0);
}

}  // namespace
}  // namespace ash
