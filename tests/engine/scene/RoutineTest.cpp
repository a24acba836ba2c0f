/*
 * Tests coroutines and delayed calls that a Behaviour runs through the scene. A routine runs
 * straight away to its first wait and is then resumed from the frame loop, so frames of a fixed
 * 0.02 s turn each wait into a known number of frames. Named calls use the methods that Reflect
 * registers. Deactivating or destroying the node drops its routines, while disabling the component
 * alone does not.
 */
#include "engine/scene/Application.h"
#include "tests/engine/core/AssertCapture.h"
#include "tests/engine/scene/Recorder.h"

#include <algorithm>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

class Waiter : public Behaviour {
    ASH_COMPONENT(Waiter)
    std::vector<std::string> log;
    int ticks = 0;

    // Passes through the three kinds of wait in turn and logs after each, so the last entry tells
    // which wait it is in.
    Routine Steps() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("next");
        co_await WaitSeconds{0.1f};
        log.push_back("seconds");
        // The condition reads ticks through this each time it is checked, so a test can release
        // the routine by setting the counter.
        co_await WaitUntil{[this] { return ticks >= 10; }};
        log.push_back("until");
    }

    // With 0 frames it never suspends and throws inside StartRoutine itself; with more, it throws
    // when a frame resumes it.
    Routine ThrowsAfter(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        log.push_back("throwing");
        throw std::runtime_error("boom");
    }

    void Tick() { ++ticks; }
    template <class F>
    static void Reflect(F& f) {
        // Makes the method reachable by name. CallLater and CallMethod refuse a name that is not
        // registered.
        f.Method("Tick", &Waiter::Tick);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Waiter* MakeWaiter() { return scene.CreateNode("w")->AddComponent<Waiter>(); }
    void Frames(int n) { app.RunFrames(n, 0.02f); }

    Application app;
    Scene& scene = app.GetScene();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Steps());
    EXPECT_THAT(w->log, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(w->log, ElementsAre("begin", "next"));
    Frames(4);  // 0.08 s of the 0.1 s wait
    EXPECT_EQ(w->log.size(), 2u);
    // The fifth frame since the wait began brings it to 0.1 s.
    Frames(1);
    EXPECT_EQ(w->log.back(), "seconds");
    w->ticks = 10;
    Frames(1);
    EXPECT_EQ(w->log.back(), "until");
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RunAfterGameVersusRealClock) {
    struct Case {
        bool realTime;
        bool expectFiredWhilePaused;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.realTime);
        Waiter* w = MakeWaiter();
        int calls = 0;
        app.GetTime().SetTimeScale(0.f);
        w->RunAfter(0.1f, [&] { ++calls; }, c.realTime);
        // Ten frames are 0.2 s of real time but no game time, so only the real-time delay runs
        // out.
        Frames(10);
        EXPECT_EQ(calls, c.expectFiredWhilePaused ? 1 : 0);
        app.GetTime().SetTimeScale(1.f);
        // Now 0.2 s of game time passes: the game-clock call fires, and the real-time one must not
        // fire again.
        Frames(10);
        EXPECT_EQ(calls, 1) << "fires exactly once";
    }
}

TEST_F(RoutineTest, ZeroDelayStillDefersToALaterFrame) {
    Waiter* w = MakeWaiter();
    // Moves the frame count off 0, so that 0 in firedFrame can only mean that the call has not
    // happened.
    Frames(1);
    uint64_t firedFrame = 0;
    w->RunAfter(0.f, [&] { firedFrame = app.GetTime().FrameCount(); });
    const uint64_t now = app.GetTime().FrameCount();
    EXPECT_EQ(firedFrame, 0u);
    Frames(1);
    EXPECT_EQ(firedFrame, now + 1);
}

TEST_F(RoutineTest, DeactivationDropsRoutinesForGood) {
    Waiter* w = MakeWaiter();
    int calls = 0;
    w->RunAfter(0.05f, [&] { ++calls; });
    w->StartRoutine(w->Steps());
    w->GetNode().SetActive(false);
    // Reactivated with no frame between, so the routines must be dropped at deactivation itself,
    // not by a later check of the node's state.
    w->GetNode().SetActive(true);
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(w->log, ElementsAre("begin"));
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutines) {
    Waiter* w = MakeWaiter();
    int calls = 0;
    w->RunAfter(0.05f, [&] { ++calls; });
    w->SetEnabled(false);
    // The 0.05 s delay is over by the third frame, at 0.06 s.
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DestructionDropsRoutinesAndInactiveObjectsStartNone) {
    Waiter* w = MakeWaiter();
    int calls = 0;
    w->RunAfter(0.05f, [&] { ++calls; });
    scene.Destroy(&w->GetNode());
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene.RoutineCount(), 0u);

    Node* idle = scene.CreateNode("idle");
    auto* sleeper = idle->AddComponent<Waiter>();
    // Deactivated before the call, so nothing is queued, not even for a later activation.
    idle->SetActive(false);
    sleeper->RunAfter(0.f, [&] { ++calls; });
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, CallByNameRepeatsUntilCancelled) {
    Waiter* w = MakeWaiter();
    // First call after 0.1 s, then one every 0.2 s: at 0.1, 0.3, 0.5 and so on.
    w->CallLater("Tick", 0.1f, 0.2f);
    EXPECT_TRUE(w->IsCallPending("Tick"));
    Frames(5);  // t = 0.1
    EXPECT_EQ(w->ticks, 1);
    Frames(20);  // t = 0.5: calls at 0.3 and 0.5
    EXPECT_EQ(w->ticks, 3);
    w->CancelCalls("Tick");
    EXPECT_FALSE(w->IsCallPending("Tick"));
    // Another 0.4 s, room for two more calls had the repeat survived.
    Frames(20);
    EXPECT_EQ(w->ticks, 3);
}

TEST_F(RoutineTest, CancelAllCallsLeavesOtherRoutinesRunning) {
    Waiter* w = MakeWaiter();
    w->CallLater("Tick", 0.f, 0.02f);
    w->StartRoutine(w->Steps());
    // Without a name it cancels all pending named calls. The coroutine is no named call and goes
    // on to "next".
    w->CancelCalls();
    Frames(1);
    EXPECT_EQ(w->ticks, 0);
    EXPECT_THAT(w->log, ElementsAre("begin", "next"));
}

TEST_F(RoutineTest, UnknownMethodNamesAreRefused) {
    Waiter* w = MakeWaiter();
    w->CallLater("Missing", 0.f);
    EXPECT_FALSE(w->IsCallPending("Missing"));
    EXPECT_FALSE(w->CallMethod("Missing"));
    EXPECT_TRUE(w->CallMethod("Tick"));
    EXPECT_EQ(w->ticks, 1);
}

// A throwing routine is a programmer mistake: it reaches the assert handler (which aborts by default), and
// when the handler returns, only that routine ends.
TEST_F(RoutineTest, AnExceptionEscapingARoutineIsAnAssertionFailure) {
    for (int frames : {0, 2}) {
        SCOPED_TRACE(frames);
        AssertCapture asserts;
        Waiter* w = MakeWaiter();
        w->StartRoutine(w->ThrowsAfter(frames));
        w->StartRoutine(w->Steps());
        // One frame or three: enough for the throw and for Steps to log "next", but at most 0.06
        // s, so Steps is still in its 0.1 s wait and counts as the one routine left.
        Frames(frames + 1);
        ASSERT_EQ(asserts.Failures().size(), 1u);
        EXPECT_NE(asserts.Failures()[0].find("boom"), std::string::npos) << asserts.Failures()[0];
        EXPECT_NE(std::find(w->log.begin(), w->log.end(), "throwing"), w->log.end());
        EXPECT_NE(std::find(w->log.begin(), w->log.end(), "next"), w->log.end()) << "the other routine goes on";
        EXPECT_EQ(scene.RoutineCount(), 1u);
        // Ends the waiting Steps routine, which would otherwise be counted in the next pass.
        scene.Destroy(&w->GetNode());
        Frames(1);
    }
}

}  // namespace
}  // namespace ash::test
