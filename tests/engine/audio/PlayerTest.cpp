/*
 * Checks the life of a sound from play to end: timing, looping, pausing, voice limits, moves,
 * recording and the choice of output device. Most tests run on a silent engine whose time moves
 * only through Update, so they advance it by chosen steps and then ask the player and the engine
 * whether they agree. A player's own clip and its one-shots are separate sounds, each holding a
 * voice until it ends or is stopped. The last two tests depend on the environment and skip
 * themselves when it is not set up.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace ash {
namespace {

// Makes a mono clip of constant samples. The frame count is seconds times rate with the fraction
// cut off, so 0.5 s at 1000 Hz gives 500 frames; pick durations that come out whole if a test
// depends on the exact length.
std::shared_ptr<const AudioClip> MakeClip(std::string name, double seconds, int rate = 1000) {
    return std::make_shared<const AudioClip>(std::move(name), std::vector<int16_t>(size_t(seconds * rate), 1000),
                                             rate, 1);
}

// A headless engine and a half-second clip: every duration below is exact in binary.
class SilentPlayback : public ::testing::Test {
protected:
    AudioEngine engine{{.output = AudioOutputMode::Silent}};
    std::shared_ptr<const AudioClip> clip = MakeClip("Blip", 0.5);
};

// Playing time is clip length over pitch: 0.5 s lasts 0.25 s at pitch 2 and 1 s at pitch 0.5.
TEST_F(SilentPlayback, OneShotEndsAfterLengthOverPitch) {
    struct Case {
        float pitch;
        double playsFor;
    };
    for (const Case c : {Case{1.f, 0.5}, Case{2.f, 0.25}, Case{0.5f, 1.0}}) {
        SCOPED_TRACE(c.pitch);
        AudioPlayer player = engine.CreatePlayer();
        player.SetPitch(c.pitch);
        player.PlayOneShot(clip);
        EXPECT_TRUE(player.IsPlaying());
        // The first step stops 1/16 s before the expected end and the second lands 1/16 s after
        // it. At pitch 2 that means looking at 0.1875 s and 0.3125 s, on either side of 0.25 s.
        engine.Update(float(c.playsFor - 0.0625));
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(engine.VoiceCount(), 1);
        engine.Update(0.125f);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.OneShotCount(), 0u);
        EXPECT_EQ(engine.VoiceCount(), 0);
    }
}

TEST_F(SilentPlayback, LoopKeepsPlayingAndWrapsItsTime) {
    AudioPlayer player = engine.CreatePlayer();
    player.SetClip(clip);
    player.SetLoop(true);
    player.Play();
    for (int i = 0; i < 7; ++i) engine.Update(0.25f);  // 1.75 s: three and a half rounds
    EXPECT_TRUE(player.IsPlaying());
    // Time is the position within the current round, not the total played: 1.75 s less three
    // rounds of 0.5 s leaves 0.25 s.
    EXPECT_DOUBLE_EQ(player.Time(), 0.25);

    // Loop switched off mid-round: it finishes the round and stops.
    player.SetLoop(false);
    // From 0.25 s this reaches 0.375 s, still inside the round. The next step would reach 0.625 s,
    // past the end at 0.5 s, so the sound stops and its time returns to zero.
    engine.Update(0.125f);
    EXPECT_TRUE(player.IsPlaying());
    engine.Update(0.25f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
}

TEST_F(SilentPlayback, PlayRestartsAndPitchChangesApplyToWhatRemains) {
    AudioPlayer player = engine.CreatePlayer();
    player.SetClip(clip);
    player.Play();
    engine.Update(0.25f);
    EXPECT_DOUBLE_EQ(player.Time(), 0.25);
    // Playing again while the clip sounds rewinds it and must not take a second voice.
    player.Play();
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_EQ(engine.VoiceCount(), 1);

    engine.Update(0.25f);
    player.SetPitch(2.f);  // 0.25 s of clip left, now played in 0.125 s
    // At pitch 2 each 0.0625 s step uses up 0.125 s of clip. The position goes from 0.25 s to
    // 0.375 s, then to 0.5 s, where reaching the end exactly already counts as finished.
    engine.Update(0.0625f);
    EXPECT_TRUE(player.IsPlaying());
    engine.Update(0.0625f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SilentPlayback, PauseFreezesTimeAndStopEndsEverything) {
    AudioPlayer player = engine.CreatePlayer();
    player.SetClip(clip);
    player.Play();
    player.PlayOneShot(clip);
    engine.Update(0.125f);
    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.IsPlaying());
    // Ten seconds would outlast both half-second sounds many times over, so their surviving shows
    // that a pause holds the one-shot as well as the clip.
    engine.Update(10.f);
    EXPECT_DOUBLE_EQ(player.Time(), 0.125);
    EXPECT_EQ(engine.VoiceCount(), 2);  // paused sounds keep their voices

    player.UnPause();
    EXPECT_TRUE(player.IsPlaying());
    engine.Update(0.125f);
    EXPECT_DOUBLE_EQ(player.Time(), 0.25);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.OneShotCount(), 0u);
    EXPECT_EQ(engine.VoiceCount(), 0);
}

TEST_F(SilentPlayback, OneShotsOverlapAndChangingTheClipLeavesThemPlaying) {
    AudioPlayer player = engine.CreatePlayer();
    player.SetClip(clip);
    player.Play();
    for (int i = 0; i < 3; ++i) {
        player.PlayOneShot(clip);
        engine.Update(0.125f);
    }
    EXPECT_EQ(player.OneShotCount(), 3u);
    // Changing the clip ends the sound of the old one but leaves the one-shots alone. They started
    // at 0, 0.125 and 0.25 s and the clock now stands at 0.375 s, so none has reached its 0.5 s
    // yet.
    player.SetClip(MakeClip("Other", 1.0));
    EXPECT_FALSE(player.IsClipPlaying());
    EXPECT_EQ(player.OneShotCount(), 3u);
    engine.Update(0.125f);  // the first one-shot started 0.5 s ago
    EXPECT_EQ(player.OneShotCount(), 2u);
}

TEST_F(SilentPlayback, SoundsOverTheVoiceLimitAreDroppedNotQueued) {
    AudioEngine small({.output = AudioOutputMode::Silent, .maxVoices = 2});
    AudioPlayer player = small.CreatePlayer();
    // Five plays against two voices leave three dropped. Once the two have ended, nothing takes
    // their place until a new play asks for a voice.
    for (int i = 0; i < 5; ++i) player.PlayOneShot(clip);
    EXPECT_EQ(small.VoiceCount(), 2);
    EXPECT_EQ(small.DroppedSounds(), 3u);
    small.Update(1.f);
    EXPECT_EQ(small.VoiceCount(), 0);
    player.PlayOneShot(clip);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SilentPlayback, InvalidInputIsHarmless) {
    AudioPlayer player = engine.CreatePlayer();
    player.Play();  // no clip: a warning, nothing plays
    player.PlayOneShot(nullptr);
    player.PlayOneShot(std::make_shared<const AudioClip>("Empty", std::vector<int16_t>{}, 1000, 1));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(engine.VoiceCount(), 0);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Each setter has its own fallback: a NaN pitch becomes normal speed, a zero pitch is raised
    // to the minimum so that length over pitch stays finite, and a NaN volume becomes silence.
    player.SetPitch(nan);
    EXPECT_FLOAT_EQ(player.Pitch(), 1.f);
    player.SetPitch(0.f);
    EXPECT_FLOAT_EQ(player.Pitch(), AudioPlayer::kMinPitch);
    player.SetVolume(nan);
    EXPECT_FLOAT_EQ(player.Volume(), 0.f);

    player.SetClip(clip);
    player.Play();
    // A NaN or negative step must leave both the player's time and the engine's clock where they
    // were; a NaN let into either would stay in every later sum.
    engine.Update(nan);
    engine.Update(-5.f);
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_DOUBLE_EQ(engine.Clock(), 0.0);
}

TEST_F(SilentPlayback, PlayersCanMoveAndOutliveTheirEngine) {
    auto local = std::make_unique<AudioEngine>(AudioSettings{.output = AudioOutputMode::Silent});
    AudioPlayer a = local->CreatePlayer();
    AudioPlayer b = local->CreatePlayer();
    a.SetClip(clip);
    a.SetLoop(true);
    a.Play();
    // Moving hands over the playing sound along with its settings. The source is left detached,
    // and asking it so is still allowed.
    AudioPlayer moved = std::move(a);
    EXPECT_FALSE(a.IsAttached());
    EXPECT_TRUE(moved.IsPlaying());
    b = std::move(moved);  // b's old registration is dropped, the sound goes with the move
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(local->VoiceCount(), 1);
    {
        AudioPlayer temporary = local->CreatePlayer();
        temporary.PlayOneShot(clip);
        EXPECT_EQ(local->VoiceCount(), 2);
    }
    EXPECT_EQ(local->VoiceCount(), 1);  // destroying a player stops its sounds

    // The engine goes away while a player still refers to it. The player must notice, report
    // nothing playing and accept further calls; its volume can still be set and read back without
    // an engine.
    local.reset();
    EXPECT_FALSE(b.IsAttached());
    EXPECT_FALSE(b.IsPlaying());
    b.Play();
    b.PlayOneShot(clip);
    b.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(b.Volume(), 0.5f);
}

TEST_F(SilentPlayback, RecorderListsEveryPlayWithItsSettingsAndTime) {
    AudioPlayer player = engine.CreatePlayer();
    player.PlayOneShot(clip);  // before recording starts: not kept
    engine.SetRecording(true);
    engine.Update(0.5f);
    player.SetVolume(0.5f);
    player.SetPitch(1.5f);
    player.PlayOneShot(MakeClip("Win", 0.25), 0.5f);
    player.SetClip(clip);
    player.Play();
    ASSERT_EQ(engine.Recorded().size(), 2u);
    const PlayRecord& win = engine.Recorded()[0];
    EXPECT_EQ(win.clip, "Win");
    // The recorded volume is the player's 0.5 times the 0.5 passed to this one-shot. The recorded
    // time is the engine's clock at the moment of the play, here after one 0.5 s step.
    EXPECT_FLOAT_EQ(win.volume, 0.25f);
    EXPECT_FLOAT_EQ(win.pitch, 1.5f);
    EXPECT_DOUBLE_EQ(win.time, 0.5);
    EXPECT_TRUE(win.oneShot);
    EXPECT_FALSE(engine.Recorded()[1].oneShot);
    EXPECT_EQ(engine.CountPlayed("Win"), 1u);
    EXPECT_EQ(engine.CountPlayed("Lose"), 0u);
    engine.ClearRecorded();
    EXPECT_TRUE(engine.Recorded().empty());
}

// With no sound card, or only the null backend's "No Output" device, the engine must still run.
TEST(AudioEngineOutput, FallsBackToSilenceWithoutARealDevice) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    // Default settings and a device name that does not exist must both end in silence, and the
    // second engine must still accept and track a sound.
    AudioEngine automatic;
    EXPECT_TRUE(automatic.IsSilent());

    AudioEngine missing({.output = AudioOutputMode::Device, .device = "no such device"});
    EXPECT_TRUE(missing.IsSilent());
    AudioPlayer player = missing.CreatePlayer();
    player.PlayOneShot(MakeClip("Blip", 0.5));
    EXPECT_TRUE(player.IsPlaying());
}

// Forcing the null device exercises the real device path end to end, in real time; only states that
// hold right after a call are checked.
TEST(AudioEngineOutput, PlaysThroughTheNullDeviceWhenForced) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    AudioEngine engine({.output = AudioOutputMode::Device});
    ASSERT_FALSE(engine.IsSilent());
    EXPECT_EQ(engine.OutputName(), "No Output");
    AudioPlayer player = engine.CreatePlayer();
    // Thirty seconds is far longer than the test takes, so neither the loop nor the one-shot
    // sharing this clip can run out in real time before the voices are counted.
    player.SetClip(MakeClip("Long", 30.0, 8000));
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(player.Clip());
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.UnPause();
    EXPECT_TRUE(player.IsClipPlaying());
    engine.Update(0.016f);
    EXPECT_EQ(engine.VoiceCount(), 2);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(engine.VoiceCount(), 0);
}

}  // namespace
}  // namespace ash
