/*
 * Checks how AudioSource and AudioListener components drive the engine inside AudioSystem, using
 * silent output so that playback advances with the frames the test runs. A test puts a source on a
 * node, starts a sound, steps the application, and then reads the source's state, the engine's
 * voice count or its recorded plays. Changes to public fields such as pitch and loop are picked up
 * when a frame runs, so tests step at least one frame before checking their effect.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so clip ends fall on frame boundaries

// At 1000 samples a second in one channel, each sample lasts a millisecond: 0.5 s makes 500
// samples.
std::shared_ptr<const AudioClip> MakeClip(std::string name, double seconds) {
    return std::make_shared<const AudioClip>(std::move(name), std::vector<int16_t>(size_t(seconds * 1000), 1000),
                                             1000, 1);
}

class AudioComponents : public ::testing::Test {
protected:
    AudioComponents() {
        // The system has to be in the scene before sources are used, as the last-but-one test
        // shows: without it Play does nothing.
        audio = &app.GetScene().AddSystem<AudioSystem>(AudioSettings{.output = AudioOutputMode::Silent});
        // Tests read clip, volume and gain back through Recorded().
        Engine().SetRecording(true);
    }
    Scene& GetScene() { return app.GetScene(); }
    AudioEngine& Engine() { return audio->Engine(); }
    AudioSource* AddSource(const char* name, glm::vec3 position = {}) {
        Node* node = GetScene().CreateNode(name);
        node->SetPosition(position);
        return node->AddComponent<AudioSource>();
    }

    Application app;
    AudioSystem* audio;
    std::shared_ptr<const AudioClip> clip = MakeClip("Blip", 0.5);
};

TEST_F(AudioComponents, InstantiatedTemplatePlaysOnEnableAndEndsWithTheFrames) {
    // Built outside any scene, so it acts as a template: playOnEnable takes effect on the instance
    // and not here.
    Node prefab("Crate");
    AudioSource* authored = prefab.AddComponent<AudioSource>();
    authored->SetClip(clip);
    authored->playOnEnable = true;
    authored->volume = 0.5f;

    AudioSource* live = GetScene().Instantiate(prefab)->GetComponent<AudioSource>();
    EXPECT_TRUE(live->IsPlaying());
    ASSERT_EQ(Engine().Recorded().size(), 1u);
    EXPECT_EQ(Engine().Recorded()[0].clip, "Blip");
    EXPECT_FLOAT_EQ(Engine().Recorded()[0].volume, 0.5f);
    EXPECT_FALSE(authored->IsPlaying());  // templates stay inert

    // Three frames reach 0.375 s of the 0.5 s clip, and the fourth lands exactly on its end.
    app.RunFrames(3, kFrame);
    EXPECT_TRUE(live->IsPlaying());
    app.RunFrames(1, kFrame);
    EXPECT_FALSE(live->IsPlaying());
}

TEST_F(AudioComponents, SoundsKeepRealTimeWhileTheGameClockIsStopped) {
    AudioSource* source = AddSource("Jingle");
    source->PlayOneShot(clip);
    app.GetTime().SetTimeScale(0.f);  // an advert is on screen
    // Four frames of 0.125 s cover the whole clip even though scaled game time does not move.
    app.RunFrames(4, kFrame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioComponents, FieldChangesReachWhatPlaysByTheNextFrame) {
    AudioSource* source = AddSource("Engine");
    source->SetClip(clip);
    source->loop = true;
    source->Play();
    app.RunFrames(1, kFrame);
    EXPECT_DOUBLE_EQ(source->Time(), 0.125);
    source->pitch = 2.f;
    app.RunFrames(1, kFrame);
    // The second frame runs at double pitch, so it adds 0.25 s of clip time to the 0.125 already
    // played.
    EXPECT_DOUBLE_EQ(source->Time(), 0.375);
    source->loop = false;
    // Another 0.25 s would reach 0.625, past the 0.5 s end; with loop now off the sound finishes
    // instead of wrapping.
    app.RunFrames(1, kFrame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioComponents, DisablingDeactivatingOrDestroyingStopsTheSound) {
    struct Case {
        const char* name;
        void (*silence)(Scene&, AudioSource&);
    };
    const Case cases[] = {
        {"disable", [](Scene&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](Scene&, AudioSource& s) { s.GetNode().SetActive(false); }},
        {"destroy", [](Scene& scene, AudioSource& s) { scene.Destroy(&s.GetNode()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = AddSource(c.name);
        source->SetClip(clip);
        source->loop = true;
        source->Play();
        source->PlayOneShot(clip);
        // Play and PlayOneShot each hold a voice of their own. The engine is shared by all rounds,
        // so this count also relies on the round before having ended at 0.
        EXPECT_EQ(Engine().VoiceCount(), 2);
        c.silence(GetScene(), *source);
        app.RunFrames(1, kFrame);
        // Asked of the engine and not the source, which no longer exists after the destroy case.
        EXPECT_EQ(Engine().VoiceCount(), 0);
    }
}

TEST_F(AudioComponents, ACloneCopiesSettingsButNotPlayback) {
    AudioSource* source = AddSource("Torch");
    source->SetClip(clip);
    source->loop = true;
    source->pitch = 1.5f;
    source->Play();
    AudioSource* clone = GetScene().Instantiate(source->GetNode())->GetComponent<AudioSource>();
    EXPECT_FALSE(clone->IsPlaying());
    EXPECT_FLOAT_EQ(clone->pitch, 1.5f);
    // The clone points at the same clip object; the sound data is not duplicated.
    EXPECT_EQ(clone->clip.Get(), clip.get());
    clone->Play();
    EXPECT_EQ(Engine().VoiceCount(), 2);
}

TEST_F(AudioComponents, TheMostRecentlyEnabledListenerHears) {
    AudioSource* source = AddSource("Bell", {0.f, 0.f, 6.f});
    source->spatialBlend = 1.f;
    source->minDistance = 1.f;
    // Gain falls in a straight line from 1 at minDistance to 0 at maxDistance, so at 6 m it is (11
    // - 6) / (11 - 1) = 0.5.
    source->maxDistance = 11.f;
    Node* near = GetScene().CreateNode("NearCamera");
    near->SetPosition({0.f, 0.f, 5.f});  // 1 m away: full volume
    Node* far = GetScene().CreateNode("FarCamera");
    far->SetPosition({0.f, 0.f, 0.f});  // 6 m away: half volume
    near->AddComponent<AudioListener>();
    AudioListener* farListener = far->AddComponent<AudioListener>();

    auto gainNow = [&] {
        // The frame comes first so that a moved or disabled listener has reached the engine before
        // the one-shot's gain is worked out and recorded.
        app.RunFrames(1, kFrame);
        source->PlayOneShot(clip);
        return Engine().Recorded().back().gain;
    };
    EXPECT_EQ(audio->ActiveListener(), farListener);
    EXPECT_FLOAT_EQ(gainNow(), 0.5f);
    // With the newer listener off, hearing falls back to the one enabled earlier, 1 m from the
    // bell.
    farListener->SetEnabled(false);
    EXPECT_FLOAT_EQ(gainNow(), 1.f);
    near->SetPosition({0.f, 0.f, -5.f});  // the listener moved: 11 m away, out of range
    EXPECT_FLOAT_EQ(gainNow(), 0.f);
}

TEST(AudioComponentsWithoutSystem, StaySilentAndSafe) {
    Application app;
    Node* node = app.GetScene().CreateNode("Lonely");
    AudioSource* source = node->AddComponent<AudioSource>();
    source->SetClip(MakeClip("Blip", 0.5));
    source->Play();
    source->PlayOneShot(source->clip.asset);
    EXPECT_FALSE(source->IsPlaying());
    app.RunFrames(2);
}

TEST_F(AudioComponents, PlayOnADisabledSourceIsIgnored) {
    AudioSource* source = AddSource("Off");
    source->SetClip(clip);
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->IsPlaying());
    // Nothing recorded means the calls never started a sound, which IsPlaying alone could not tell
    // from one that had already stopped.
    EXPECT_TRUE(Engine().Recorded().empty());
}

}  // namespace
}  // namespace ash
