/*
 * Checks how loud a sound comes out, first by calling the gain functions with plain numbers, then
 * by playing clips through an engine and reading what it recorded. Table rows are named and
 * traced, so a failure tells which row broke. The engine tests use silent output and need no sound
 * card. Recording has to be switched on before a sound is played, because the gains are read back
 * from the recorded plays.
 */
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Spatial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ash {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The product row works out as 0.5 * 0.5 * 0.5 = 0.125. For a player on the master bus the same
// state is passed twice, as bus and as master, and must count once: 0.5 * 0.5 = 0.25. Negative and
// NaN volumes must end as zero, not spread into the result.
TEST(Mix, GainIsVolumeTimesBusTimesMasterAndZeroWhenMuted) {
    struct Case {
        std::string name;
        float volume;
        AudioBus bus;
        BusState busState;
        BusState master;
        float expected;
    };
    const Case cases[] = {
        {"unit gain", 1.f, AudioBus::Effects, {}, {}, 1.f},
        {"product", 0.5f, AudioBus::Music, {0.5f}, {0.5f}, 0.125f},
        {"bus muted", 1.f, AudioBus::Effects, {1.f, true}, {}, 0.f},
        {"master muted", 1.f, AudioBus::Music, {}, {1.f, true}, 0.f},
        {"muted keeps zero whatever the volumes", 0.7f, AudioBus::Music, {0.9f, true}, {0.9f}, 0.f},
        {"player on the master bus counts the master once", 0.5f, AudioBus::Master, {0.5f}, {0.5f}, 0.25f},
        {"volume above 1 clamps", 3.f, AudioBus::Effects, {0.5f}, {}, 0.5f},
        {"negative volume is silence", -1.f, AudioBus::Effects, {}, {}, 0.f},
        {"NaN volume is silence", kNaN, AudioBus::Effects, {}, {}, 0.f},
        {"NaN bus volume is silence", 1.f, AudioBus::Effects, {kNaN}, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(MixGain(c.volume, c.bus, c.busState, c.master), c.expected);
    }
}

// Linear falls from 1 at the minimum to 0 at the maximum: a distance of 6 between 1 and 11 gives
// (11 - 6) / (11 - 1) = 0.5. Inverse is minimum over distance, 2 / 4 = 0.5, and stops falling at
// the maximum, so 1000 with limits 2 and 8 still gives 2 / 8 = 0.25.
TEST(Mix, DistanceGainFollowsTheRolloff) {
    struct Case {
        std::string name;
        float distance, minDistance, maxDistance;
        Rolloff rolloff;
        float expected;
    };
    const Case cases[] = {
        {"linear inside the minimum", 0.5f, 1.f, 11.f, Rolloff::Linear, 1.f},
        {"linear halfway", 6.f, 1.f, 11.f, Rolloff::Linear, 0.5f},
        {"linear at the maximum", 11.f, 1.f, 11.f, Rolloff::Linear, 0.f},
        {"linear beyond the maximum", 50.f, 1.f, 11.f, Rolloff::Linear, 0.f},
        {"linear with max below min is a hard edge", 3.5f, 3.f, 1.f, Rolloff::Linear, 0.f},
        {"inverse at twice the minimum", 4.f, 2.f, 100.f, Rolloff::Inverse, 0.5f},
        {"inverse holds from the maximum on", 1000.f, 2.f, 8.f, Rolloff::Inverse, 0.25f},
        {"NaN distance is silence", kNaN, 1.f, 10.f, Rolloff::Linear, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(DistanceGain(c.distance, c.minDistance, c.maxDistance, c.rolloff), c.expected);
    }
}

// The same maths through the engine: settings, routing and clamping as a game sets them.
TEST(Mix, EngineAppliesBusesToWhatPlays) {
    struct Case {
        std::string name;
        AudioBus bus;
        float volume, busVolume, masterVolume;
        bool busMuted, masterMuted;
        float expected;
    };
    const Case cases[] = {
        {"effects", AudioBus::Effects, 0.8f, 0.5f, 0.5f, false, false, 0.2f},
        {"music", AudioBus::Music, 1.f, 0.25f, 1.f, false, false, 0.25f},
        {"muted music", AudioBus::Music, 1.f, 1.f, 1.f, true, false, 0.f},
        {"muted master", AudioBus::Effects, 1.f, 1.f, 1.f, false, true, 0.f},
        {"bus volume clamps", AudioBus::Effects, 0.5f, 7.f, 1.f, false, false, 0.5f},
    };
    const auto clip = std::make_shared<const AudioClip>("Tone", std::vector<int16_t>(100, 1000), 1000, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps bus settings from carrying over and leaves exactly one
        // recorded play to check.
        AudioEngine engine({.output = AudioOutputMode::Silent});
        engine.SetRecording(true);
        engine.SetBusVolume(c.bus, c.busVolume);
        engine.SetBusVolume(AudioBus::Master, c.masterVolume);
        engine.SetBusMuted(c.bus, c.busMuted);
        engine.SetBusMuted(AudioBus::Master, c.masterMuted);
        AudioPlayer player = engine.CreatePlayer(c.bus);
        player.SetVolume(c.volume);
        player.PlayOneShot(clip);
        ASSERT_EQ(engine.Recorded().size(), 1u);
        // The gain is the whole product, 0.8 * 0.5 * 0.5 = 0.2 in the effects row, while the
        // volume is the player's own setting before buses and mutes.
        EXPECT_FLOAT_EQ(engine.Recorded()[0].gain, c.expected);
        EXPECT_FLOAT_EQ(engine.Recorded()[0].volume, c.volume);
        // A muted sound still plays (and ends) on time: muting is not stopping.
        EXPECT_TRUE(player.IsPlaying());
    }
}

TEST(Mix, PositionalSoundsAttenuateByBlend) {
    const auto clip = std::make_shared<const AudioClip>("Tone", std::vector<int16_t>(100, 1000), 1000, 1);
    AudioEngine engine({.output = AudioOutputMode::Silent});
    engine.SetRecording(true);
    engine.SetListener({.position = {10.f, 0.f, 0.f}});
    AudioPlayer player = engine.CreatePlayer();
    player.SetMinDistance(1.f);
    player.SetMaxDistance(11.f);
    player.SetPosition({16.f, 0.f, 0.f});  // 6 m away: linear gain 0.5
    // Blend slides the gain from unattenuated to fully attenuated: 1 - blend * (1 - 0.5) gives 1,
    // 0.75 and 0.5. Changing it between plays must not alter the plays already recorded.
    for (float blend : {0.f, 0.5f, 1.f}) {
        player.SetSpatialBlend(blend);
        player.PlayOneShot(clip);
    }
    ASSERT_EQ(engine.Recorded().size(), 3u);
    EXPECT_FLOAT_EQ(engine.Recorded()[0].gain, 1.f);
    EXPECT_FLOAT_EQ(engine.Recorded()[1].gain, 0.75f);
    EXPECT_FLOAT_EQ(engine.Recorded()[2].gain, 0.5f);
}

}  // namespace
}  // namespace ash
