#include "tests/engine/anim/AnimFixture.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

// A one-second loop with events at its start and middle, and a one-shot clip with an event at its end.
constexpr const char* kTicks = R"({
  "clips": [
    {"name": "Tick", "length": 1, "loop": true,
     "events": [{"time": 0, "method": "A"}, {"time": 0.5, "method": "B"}]},
    {"name": "Once", "length": 0.5, "loop": false,
     "events": [{"time": 0.5, "method": "Step", "int": 2}, {"time": 0.1, "method": "Gain", "float": 0.25}]}],
  "states": [{"name": "Tick", "clip": "Tick"}, {"name": "Once", "clip": "Once"}]
})";

class AnimEventTest : public AnimTest {};

TEST_F(AnimEventTest, EventsFireOncePerPassAtAnySpeedAndFrameLength) {
    struct Case {
        float speed;
        float dt;
        int frames;
        int a, b;  // expected counts: A at 0, 1, 2, ... and B at 0.5, 1.5, ... up to speed * dt * frames
    };
    const Case cases[] = {
        {1.f, 0.125f, 16, 3, 2},   // T = 2: ordinary frames
        {1.f, 0.5f, 4, 3, 2},      // frames end exactly on the key times: no double firing
        {1.f, 1.f / 60.f, 140, 3, 2},  // T = 2.33: frame ends never land on keys
        {7.f, 0.125f, 8, 8, 7},    // T = 7: almost a whole pass per frame
        {20.f, 0.125f, 4, 11, 10}, // T = 10: 2.5 passes in every frame
        {0.f, 0.125f, 8, 1, 0},    // frozen: only the entry at time 0
    };
    for (const auto& c : cases) {
        Animator* a = MakeAnimator(kTicks);
        a->SetSpeed(c.speed);
        Frames(c.frames, c.dt);
        EXPECT_EQ(Count("A"), c.a) << "speed " << c.speed << " dt " << c.dt;
        EXPECT_EQ(Count("B"), c.b) << "speed " << c.speed << " dt " << c.dt;
        scene.Destroy(a);
        scene.Destroy(recorder);
        Frames(1, 0.f);
    }
}

TEST_F(AnimEventTest, PassesWithinOneFrameFireInTimeOrder) {
    Animator* a = MakeAnimator(kTicks);
    a->SetSpeed(20.f);
    Frames(1);  // 0 .. 2.5, both ends included on entry
    EXPECT_THAT(recorder->calls, ElementsAre("A", "B", "A", "B", "A", "B"));
}

TEST_F(AnimEventTest, EventsFireAtTheirKeyTimeAcrossFramesAndWraps) {
    Animator* a = MakeAnimator(kTicks);
    std::vector<float> firedAt;
    recorder->hook = [&](const std::string&) { firedAt.push_back(a->NormalizedTime()); };
    Frames(3, 0.3f);  // 0.3, 0.6 (B at 0.5), 0.9
    Frames(1, 0.3f);  // 1.2: the wrap brings A
    ASSERT_EQ(firedAt.size(), 3u);
    // Each fires in the frame whose span contains its key time.
    EXPECT_NEAR(firedAt[1], 0.6f, 1e-5f);
    EXPECT_NEAR(firedAt[2], 1.2f, 1e-5f);
    EXPECT_THAT(recorder->calls, ElementsAre("A", "B", "A"));
}

TEST_F(AnimEventTest, OneShotClipsFireOnceWithTheirArguments) {
    Animator* a = MakeAnimator(kTicks);
    a->Play("Once");
    Frames(20);
    EXPECT_THAT(recorder->calls, ElementsAre("Gain 25", "Step 2"));
}

TEST_F(AnimEventTest, AnEventThatChangesStateStopsTheOldClipsEvents) {
    Animator* a = MakeAnimator(kTicks);
    recorder->hook = [&](const std::string& call) {
        if (call == "A") a->Play("Once");
    };
    a->SetSpeed(20.f);
    Frames(1);  // A at 0 switches to Once; the rest of Tick's passes in this frame must not fire
    EXPECT_THAT(recorder->calls, ElementsAre("A"));
    EXPECT_EQ(a->CurrentState(), "Once");
}

TEST_F(AnimEventTest, EventsReachOnlyEnabledBehavioursThatHaveTheMethod) {
    log::SetLevel(log::Level::Off);
    Animator* a = MakeAnimator(kTicks);
    auto* second = root->AddComponent<EventRecorder>();
    second->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(recorder->calls, ElementsAre("A"));
    EXPECT_TRUE(second->calls.empty());
    // No receiver at all: logged once, nothing breaks.
    scene.Destroy(recorder);
    Frames(8);
    log::SetLevel(log::Level::Info);
    EXPECT_EQ(a->CurrentState(), "Tick");
}

}  // namespace
}  // namespace ash::test
