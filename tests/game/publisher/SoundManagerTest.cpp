/*
 * Exercises a sound manager taken from a booted publisher harness, sending play requests and
 * judging them by what the harness's audio recorded, by how many effect elements the manager holds
 * and by the captured log. Throttling runs on game time, so a test moves frames forward between
 * requests to control which ones pass. Players are looked up by the effect name with the key
 * appended, and that joined name is also what the pause and stop calls take. Boot has to run
 * before the shared pointer is used, and again for each new harness.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXDataManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrune::test {
namespace {

using GameUtils::SoundManager;

class SoundManagerTest : public ::testing::Test {
protected:
    // The pointer comes from the harness passed in and is not owned here, so it must not be used
    // after that harness leaves its scope.
    void Boot(PublisherHarness& harness) {
        sound = harness.Boot().soundManager().Get();
        harness.Frames(1);
    }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, RequestsForOneKeyWithinItsIntervalAreDropped) {
    PublisherHarness h;
    Boot(h);
    // With an interval of 0.03 s, requests at 0 s, 0 s, 0.02 s and 0.04 s give play, drop, drop,
    // play.
    sound->PlayEffect("Win", 1.f, "", 0.03f);
    sound->PlayEffect("Win", 1.f, "", 0.03f);
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 1u) << "twice in one frame plays once";
    h.Frames(1, 0.02f);
    sound->PlayEffect("Win", 1.f, "", 0.03f);
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 1u) << "0.02 s later is still inside the interval";
    // A dropped request must not restart the interval. If it did, this request would come only
    // 0.02 s after the last one and be dropped as well.
    h.Frames(1, 0.02f);
    sound->PlayEffect("Win", 1.f, "", 0.03f);
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 2u);

    h.app.GetTime().SetTimeScale(0.f);  // an advert stops the game clock
    // Ten frames of 0.1 s would be a full second, far past the 0.03 s interval, if the clock were
    // not scaled to zero.
    h.Frames(10, 0.1f);
    sound->PlayEffect("Win", 1.f, "", 0.03f);
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 2u) << "no game time passed, so the key stays silent";
}

TEST_F(SoundManagerTest, KeysGiveSeparatePlayersWithTheirOwnThrottle) {
    PublisherHarness h;
    Boot(h);
    sound->PlayEffect("Hit", 0.5f, "a");
    sound->PlayEffect("Hit", 0.5f, "b");
    // The request for "b" in between does not release "a", so this one is dropped and the count
    // stays at two.
    sound->PlayEffect("Hit", 0.5f, "a");
    EXPECT_EQ(h.Audio().CountPlayed("Hit"), 2u);
    EXPECT_EQ(sound->EffectElementCount(), 2u);
    ASSERT_TRUE(sound->GetEffectAudioSource("Hita") != nullptr);
    // The node carries the effect name without the key, while the lookup needs both joined.
    EXPECT_EQ(sound->GetEffectAudioSource("Hita")->GetNode().Name(), "AudioSourceEffects-Hit");
    EXPECT_FLOAT_EQ(h.Audio().Recorded().back().volume, 0.5f);
}

TEST_F(SoundManagerTest, ALiteralKeyAfterAPitchKeepsItsThrottleAndDoesNotLoop) {
    PublisherHarness h;
    Boot(h);
    // Written as callers write it: a text literal as the key after an explicit pitch.
    sound->PlayEffect("Hit", 1.f, 1.1f, "monster");
    sound->PlayEffect("Hit", 1.f, 1.1f, "monster");
    EXPECT_EQ(h.Audio().CountPlayed("Hit"), 1u) << "the second request falls inside the key's interval";
    ash::Ref<ash::AudioSource> source = sound->GetEffectAudioSource("Hitmonster");
    ASSERT_TRUE(source != nullptr) << "the key names the player";
    // C++ converts a text literal to bool in preference to std::string, so an overload with a bool
    // in that place could take the key as a loop flag. A player that is found under "Hitmonster"
    // and does not loop shows the key was read as text.
    EXPECT_FALSE(source->loop);
    EXPECT_FLOAT_EQ(h.Audio().Recorded().back().pitch, 1.1f);
}

TEST_F(SoundManagerTest, PitchRangeIsDrawnPerPlay) {
    PublisherHarness h;
    Boot(h);
    for (int i = 0; i < 20; ++i) {
        // An interval of 0 keeps the throttle from dropping any of these requests, which all use
        // the same empty key.
        sound->PlayEffect("Hit", 1.f, SoundManager::PitchRange{0.8f, 1.2f}, "", 0.f);
        h.Frames(1);
    }
    // Both start outside the range, so the first record replaces them. With no records, low stays
    // 10 and high 0, and the last check fails.
    float low = 10.f, high = 0.f;
    for (const ash::PlayRecord& r : h.Audio().Recorded()) {
        low = std::min(low, r.pitch);
        high = std::max(high, r.pitch);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.2f);
    EXPECT_LT(low, high) << "not one fixed pitch";
}

TEST_F(SoundManagerTest, NothingPlaysOrLogsWhenEffectsAreOff) {
    struct Case {
        const char* name;
        const char* config;
        bool playerSwitch;
    };
    const Case cases[] = {
        {"the game has no effects", R"({"SoundEffect": false})", true},
        {"the player switched them off", R"({"SoundEffect": true})", false},
    };
    // The configuration is a constructor argument of the harness, so each case needs its own
    // harness and its own Boot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublisherHarness h(c.config);
        Boot(h);
        GameUtils::VXManager::Of(h.context)->dataManager()->SetSoundEffect(c.playerSwitch);
        // Capturing starts after Boot, so messages from start-up do not count.
        LogCapture log("GameUtils");
        sound->PlayEffect("Win");
        // With effects on, an unknown name is logged as not found. Silence here means the switches
        // are tested before the effect is looked up.
        sound->PlayEffect("NoSuchEffect");
        EXPECT_EQ(h.Audio().Recorded().size(), 0u);
        EXPECT_EQ(sound->EffectElementCount(), 0u);
        EXPECT_EQ(log.Size(), 0u);
    }
}

TEST_F(SoundManagerTest, AMissingEffectIsReportedPerRequest) {
    PublisherHarness h;
    Boot(h);
    LogCapture log("GameUtils");
    sound->PlayEffect("Roar");
    h.Frames(1);
    // A miss leaves no element behind, and the second request is reported on its own instead of
    // passing as a repeat.
    sound->PlayEffect("Roar");
    EXPECT_EQ(log.Count("[SOUNDMANAGER] EFFECT NOT FOUND Roar"), 2u);
    EXPECT_EQ(sound->EffectElementCount(), 0u);
}

TEST_F(SoundManagerTest, ASpatialEffectGoesWithItsParentAndComesBackHome) {
    PublisherHarness h;
    Boot(h);
    ash::Scene& scene = h.app.GetScene();
    ash::Node* monster = scene.CreateNode("Monster");
    monster->SetPosition({4.f, 0.f, 2.f});
    sound->PlayEffect("Hit", 1.f, 1.f, monster, 12.f);
    // No key was given, so the player is filed under the effect name alone.
    ash::Ref<ash::AudioSource> source = sound->GetEffectAudioSource("Hit");
    ASSERT_TRUE(source != nullptr);
    EXPECT_EQ(source->GetNode().Parent(), monster);
    EXPECT_EQ(source->maxDistance, 12.f);
    EXPECT_EQ(source->spatialBlend, 1.f);

    scene.Destroy(monster);
    h.Frames(1);
    // The source hung below the monster and went with it. The Ref then compares equal to null, so
    // a holder has to test it again after frames have run.
    EXPECT_TRUE(source == nullptr);
    // The manager still had an entry for the destroyed player. It has to replace that entry,
    // giving a count of one, and put the new player under its own node.
    sound->PlayEffect("Hit");
    EXPECT_EQ(sound->EffectElementCount(), 1u) << "the destroyed element was forgotten";
    ASSERT_TRUE(sound->GetEffectAudioSource("Hit") != nullptr);
    EXPECT_EQ(sound->GetEffectAudioSource("Hit")->GetNode().Parent(), &sound->GetNode());
    EXPECT_EQ(h.Audio().CountPlayed("Hit"), 2u);
}

TEST_F(SoundManagerTest, LoopingEffectsPauseAndStop) {
    PublisherHarness h;
    Boot(h);
    sound->PlayLoopingEffect("Hit", 1.f, 1.f, true, "loop");
    ash::Ref<ash::AudioSource> source = sound->GetEffectAudioSource("Hitloop");
    ASSERT_TRUE(source != nullptr);
    EXPECT_TRUE(source->IsPlaying());
    sound->PauseEffect("Hitloop");
    EXPECT_TRUE(source->IsPaused());
    sound->UnPauseEffect("Hitloop");
    EXPECT_FALSE(source->IsPaused());
    sound->StopEffect("Hitloop");
    EXPECT_FALSE(source->IsPlaying());

    LogCapture log("GameUtils");
    sound->PlayEffect("Win");
    // Pausing is meant for looping effects. For a one-shot it logs a message, and for an unknown
    // name stopping logs one too.
    sound->PauseEffect("Win");
    EXPECT_EQ(log.Count("NOT LOOPING Win"), 1u);
    sound->StopEffect("Nothing");
    EXPECT_EQ(log.Count("EFFECT NOT FOUND Nothing"), 1u);
}

TEST_F(SoundManagerTest, MusicNeedsTheConfigurationAndThePlayersSwitch) {
    struct Case {
        const char* config;
        bool playerSwitch;
        bool canMusic;
    };
    const Case cases[] = {
        {R"({"SoundMusic": false})", true, false},
        {R"({"SoundMusic": true})", false, false},
        {R"({"SoundMusic": true})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.playerSwitch ? " on" : " off"));
        PublisherHarness h(c.config);
        Boot(h);
        GameUtils::VXManager::Of(h.context)->dataManager()->SetSoundMusic(c.playerSwitch);
        // CanMusic and the actual playback are checked together, so the answer cannot drift from
        // what PlayMusic does.
        EXPECT_EQ(sound->CanMusic(), c.canMusic);
        sound->PlayMusic("Theme");
        EXPECT_EQ(h.Audio().CountPlayed("Theme"), c.canMusic ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Kestrune::test
