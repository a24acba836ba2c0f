/*
 * Checks single tweens from creation to completion, kill or loss of their target. The tests create
 * a tween on the fixture's node, step whole frames of 1/8 s and compare the node or a captured
 * value with numbers worked out from the ease, loop and delay. Stepping happens only while frames
 * run, so a tween can still be configured after the call that makes it, and callbacks run inside
 * those frames or inside a completing kill. The later tests cover clocks, handles to reused slots,
 * punches, other target kinds and moves sent through a body.
 */
#include "tests/engine/tween/TweenFixture.h"

#include "engine/tween/BodyMoverFor.h"

#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

TEST_F(TweenTest, MoveFollowsTheEaseAtChosenTimes) {
    // Every curve, through the whole pipeline: the node sits at ease(t) of the way at time t.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = Ease(i);
        // The previous curve left the node at 8, and the tween reads its start from the node.
        node->SetPosition({0.f, 0.f, 0.f});
        tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).SetEase(e);
        for (int frame = 1; frame <= 8; ++frame) {
            Frames(1);
            EXPECT_NEAR(X(), 8.f * ease::Evaluate(e, frame / 8.f), 1e-4f) << EaseName(e) << " frame " << frame;
        }
        // A finished tween leaves the active count in the same frame that brings it to its end.
        EXPECT_EQ(tweens.ActiveCount(), 0u) << EaseName(e);
    }
}

TEST_F(TweenTest, DefaultEaseAppliesToTweensThatSetNone) {
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f);
    Frames(4);
    // 1 - (1 - 0.5)^2 = 0.75, so the node is at 6 rather than 4.
    EXPECT_NEAR(X(), 8.f * 0.75f, 1e-5f);  // OutQuad at half time
    tweens.KillAll();
    // Set before the next tween is made, so that one moves linearly without asking for it.
    tweens.SetDefaultEase(Ease::Linear);
    node->SetPosition({});
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f);
    Frames(4);
    EXPECT_NEAR(X(), 4.f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheDelayEnds) {
    tweens.Move(*node, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(2);
    EXPECT_EQ(X(), 0.f);
    node->SetPosition({2.f, 0.f, 0.f});  // moved while the tween waits
    Frames(2);                           // delay over: starts from 2
    EXPECT_EQ(X(), 2.f);
    // Half of the way from 2 to 10 is 6. A start read at creation would give 5.
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 6.f);
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 10.f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Yoyo runs every second loop backwards: 1.25 s is a quarter into the way back, 8 * 0.75 = 6.
// Incremental starts each loop where the last one ended: 1.5 s gives 8 + 4 = 12. A time beyond the
// last loop, such as 4 s for three restarts, stays on the end value.
struct LoopCase {
    LoopType type;
    int loops;
    float time;
    float expected;
};

TEST_F(TweenTest, LoopValuesAtTimes) {
    // 0 -> 8 in 1 s, linear.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.5f, 4.f},  {LoopType::Restart, 3, 1.25f, 2.f},
        {LoopType::Restart, 3, 2.75f, 6.f}, {LoopType::Restart, 3, 4.f, 8.f},
        {LoopType::Yoyo, 2, 0.75f, 6.f},    {LoopType::Yoyo, 2, 1.25f, 6.f},
        {LoopType::Yoyo, 2, 2.f, 0.f},      {LoopType::Yoyo, 3, 3.f, 8.f},
        {LoopType::Incremental, 3, 1.5f, 12.f}, {LoopType::Incremental, 3, 3.f, 24.f},
        {LoopType::Yoyo, -1, 5.5f, 4.f},    {LoopType::Yoyo, -1, 6.25f, 2.f},
        {LoopType::Restart, -1, 10.5f, 4.f},
    };
    for (const auto& c : cases) {
        // Cases may stop in mid-flight, and the endless ones do not end by themselves, so the old
        // tween has to go before the node is reset.
        tweens.KillAll();
        node->SetPosition({});
        tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Seconds(c.time);
        EXPECT_NEAR(X(), c.expected, 1e-4f) << "type " << int(c.type) << " loops " << c.loops << " t " << c.time;
    }
}

TEST_F(TweenTest, LoopCallbacksCountLoopsAndEndlessTweensNeverComplete) {
    int loops = 0, completes = 0;
    Tween t = tweens.Move(*node, {8.f, 0.f, 0.f}, 0.5f)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnLoop([&] { ++loops; })
                  .OnComplete([&] { ++completes; });
    // Loop ends fall at 0.5 and 1.0 s; the third and last, at 1.5 s, is still ahead.
    Seconds(1.25f);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(completes, 0);
    Seconds(1.f);
    EXPECT_EQ(loops, 2);  // the last loop ends in completion, not in another loop
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    Tween endless = tweens.Move(*node, {0.f, 0.f, 0.f}, 0.25f).SetLoops(-1).OnComplete([&] { ++completes; });
    // An endless tween has no total length and reports a negative number instead.
    EXPECT_LT(endless.TotalDuration(), 0.f);
    // Eighty loops of 0.25 s, after which the completion count must still be the 1 left by the
    // first tween.
    Seconds(20.f);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeTargetsAddToTheStart) {
    node->SetPosition({1.f, 2.f, 3.f});
    node->SetLocalScale({2.f, 2.f, 2.f});
    // Start plus offset: the position ends at (5, 2, 2) and the scale at 2 + 1 = 3. The three
    // tweens share a node but drive different parts of its transform.
    tweens.Move(*node, {4.f, 0.f, -1.f}, 0.5f).SetRelative();
    tweens.Scale(*node, 1.f, 0.5f).SetRelative();
    // The turn is given in degrees per axis rather than as a quaternion, which could not tell 720
    // degrees from none. The checks take absolute values because a quaternion and its negative are
    // the same rotation.
    tweens.RotateBy(*node, {0.f, 720.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Frames(2);
    // Two whole turns pass through a quarter of them here: 180 degrees about y.
    EXPECT_NEAR(std::abs(glm::dot(node->LocalRotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))),
                1.f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(glm::distance(node->Position(), glm::vec3(5.f, 2.f, 2.f)), 0.f, 1e-5f);
    EXPECT_NEAR(node->LocalScale().x, 3.f, 1e-5f);
    EXPECT_NEAR(std::abs(node->LocalRotation().w), 1.f, 1e-4f);  // back to the start after 720 degrees
}

TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesFree) {
    // The zeros for x and z are not targets: the mask limits the tween to y.
    tweens.MoveAxes(*node, {0.f, 4.f, 0.f}, kAxisY, 1.f).SetEase(Ease::Linear);
    Frames(4);
    // The current y is written back, so this outside move does not disturb the tween's own axis.
    node->SetPosition({7.f, node->Position().y, -3.f});  // something else moves x and z meanwhile
    Frames(4);
    EXPECT_EQ(node->Position(), glm::vec3(7.f, 4.f, -3.f));
}

TEST_F(TweenTest, RotationTakesTheShortestArc) {
    node->SetRotation(glm::angleAxis(glm::radians(170.f), glm::vec3(0, 1, 0)));
    // The two quaternions have a dot product of cos(170 degrees), which is negative, so blending
    // them as they stand would go the long way round.
    tweens.Rotate(*node, glm::angleAxis(glm::radians(-170.f), glm::vec3(0, 1, 0)), 1.f).SetEase(Ease::Linear);
    Frames(4);
    // Halfway along the 20-degree arc through 180, not the 340-degree one through 0.
    EXPECT_NEAR(std::abs(glm::dot(node->Rotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))), 1.f,
                1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    struct Case {
        bool complete;
        LoopType type;
        int loops;
        float expectedX;
        int expectedCompletes;
    };
    const Case cases[] = {
        {false, LoopType::Restart, 1, 3.f, 0},
        {true, LoopType::Restart, 1, 8.f, 1},
        {true, LoopType::Yoyo, 2, 0.f, 1},   // the last loop of a yoyo pair ends on the start
        {true, LoopType::Restart, -1, 8.f, 1},  // endless: the end of the current loop
    };
    for (const auto& c : cases) {
        node->SetPosition({});
        int completes = 0, kills = 0;
        Tween t = tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        // Three of eight frames put the node at 3, the value that a plain kill leaves behind.
        Frames(3);
        // The return value counts the tweens killed. OnKill runs with or without completion,
        // OnComplete only with it.
        EXPECT_EQ(tweens.Kill(*node, c.complete), 1);
        EXPECT_FLOAT_EQ(X(), c.expectedX) << "complete " << c.complete << " loops " << c.loops;
        EXPECT_EQ(completes, c.expectedCompletes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        // Eight more frames would have carried a surviving tween past its end.
        Frames(8);
        EXPECT_FLOAT_EQ(X(), c.expectedX);  // nothing moves it any more
        EXPECT_EQ(completes, c.expectedCompletes);
    }
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    node->SetPosition({1.f, 0.f, 0.f});
    bool started = false;
    // With a delay of 5 s the tween has not read its start when it is killed one frame later.
    // Completing has to read it first: 1 + 2 = 3.
    tweens.Move(*node, {2.f, 0.f, 0.f}, 1.f).SetRelative().SetDelay(5.f).OnStart([&] { started = true; });
    Frames(1);
    tweens.Kill(*node, true);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(X(), 3.f);
}

TEST_F(TweenTest, KillByTargetOnlyTouchesThatTarget) {
    Node* other = scene.CreateNode("other");
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f);
    tweens.Scale(*node, 2.f, 1.f);
    tweens.Move(*other, {8.f, 0.f, 0.f}, 1.f);
    EXPECT_TRUE(tweens.IsTweening(*node));
    // The move and the scale both belong to this node. A second kill finds nothing left and
    // returns 0.
    EXPECT_EQ(tweens.Kill(*node), 2);
    EXPECT_FALSE(tweens.IsTweening(*node));
    EXPECT_TRUE(tweens.IsTweening(*other));
    EXPECT_EQ(tweens.Kill(*node), 0);
}

TEST_F(TweenTest, CompletionCallbacksRunInCreationOrderAndChainsStartNextStep) {
    Node* b = scene.CreateNode("b");
    // The three tweens end at 0.25, 0.2 and 0.15 s. Within one frame callbacks follow creation,
    // not end times, so "c" comes last although its time is up first.
    tweens.Move(*node, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] {
        journal.push_back("a");
        // A follow-up made inside a callback first steps on the next frame.
        tweens.Move(*node, {2.f, 0.f, 0.f}, 0.125f).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("a2"); });
    });
    tweens.Move(*b, {1.f, 0.f, 0.f}, 0.2f).OnComplete([&] { journal.push_back("b"); });
    tweens.Value(0.f, 1.f, 0.15f, [](float) {}).OnComplete([&] { journal.push_back("c"); });
    Frames(2);  // all three end inside the second frame
    EXPECT_THAT(journal, ElementsAre("a", "b", "c"));
    EXPECT_FLOAT_EQ(X(), 1.f);
    // The follow-up lasts exactly one frame, so this single frame both starts and completes it.
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a", "b", "c", "a2"));
    EXPECT_FLOAT_EQ(X(), 2.f);
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingTheirOwn) {
    Node* b = scene.CreateNode("b");
    Tween second;
    int updates = 0, bKilled = 0;
    // The callback captures the handles by reference. It first runs inside Frames, by which time
    // both have been assigned.
    Tween self = tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).OnUpdate([&] {
        if (++updates == 2) {
            self.Kill();       // killing the tween whose callback runs
            second.Kill(true);  // and one later in the same step
        }
    });
    second = tweens.Move(*b, {4.f, 0.f, 0.f}, 1.f).OnKill([&] { ++bKilled; });
    Frames(5);
    // The callback runs twice in five frames, so a tween that kills itself gets no further update.
    // The other jumps to its end at 4 and reports its kill once.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(bKilled, 1);
    EXPECT_FLOAT_EQ(b->Position().x, 4.f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensWithoutCompleting) {
    auto* swatch = scene.CreateNode("swatch")->AddComponent<Swatch>();
    int completes = 0, kills = 0;
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    tweens.Color(*swatch, {0.f, 0.f, 0.f, 1.f}, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Node* linkOwner = scene.CreateNode("owner");
    float last = 0.f;
    // A value tween has no target whose end could stop it, so its lifetime is tied to a node
    // explicitly.
    tweens.Value(0.f, 1.f, 1.f, [&](float v) { last = v; }).BindLifetime(*linkOwner).OnKill([&] { ++kills; });
    Frames(2);
    scene.Destroy(node);
    // Destroys the component alone; its node stays, and the tween must end all the same.
    scene.Destroy(swatch);
    scene.Destroy(linkOwner);
    Frames(1);  // destruction happens at the end of this frame
    // Taken after the frame that destroys the owner, so the ten frames that follow must not call
    // the setter again.
    const float frozen = last;
    Frames(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(last, frozen);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroWhileUnscaledRuns) {
    Node* ui = scene.CreateNode("ui");
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    tweens.Move(*ui, {8.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUnscaled();
    // Set before the first frame, so the scaled tween has not moved at all while the unscaled one
    // gets 4 * 0.125 = 0.5 s.
    app.GetTime().SetTimeScale(0.f);
    Frames(4);
    EXPECT_EQ(X(), 0.f);
    EXPECT_FLOAT_EQ(ui->Position().x, 4.f);
    app.GetTime().SetTimeScale(0.5f);
    Frames(4);
    // Four frames at half speed give 0.25 s of game time, a quarter of the way to 8.
    EXPECT_FLOAT_EQ(X(), 2.f);
}

TEST_F(TweenTest, FixedClockTweensStepWithThePhysicsStep) {
    tweens.Move(*node, {1.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear).SetClock(TweenClock::Fixed);
    // The two steps cover 0.04 of 0.1 s, hence 0.4, and 0.01 s is left over for a later step.
    app.Frame(0.05f);  // two 0.02 s fixed steps
    EXPECT_NEAR(X(), 0.4f, 1e-5f);
    app.GetTime().SetTimeScale(0.f);
    // At time scale zero this frame adds nothing to the left-over time, so no further fixed step
    // runs.
    app.Frame(0.05f);
    EXPECT_NEAR(X(), 0.4f, 1e-5f);
}

TEST_F(TweenTest, PauseHoldsTheTween) {
    Tween t = tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Frames(2);
    t.Pause();
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 2.f);
    EXPECT_TRUE(t.IsPaused());
    t.Play();
    Frames(2);
    // Two frames before the pause and two after it make 0.5 s. The paused time is not caught up.
    EXPECT_FLOAT_EQ(X(), 4.f);
}

TEST_F(TweenTest, StaleHandlesNeverReachALaterTweenInTheSameSlot) {
    // Ends on the first frame, which frees its slot for the next tween.
    Tween old = tweens.Move(*node, {1.f, 0.f, 0.f}, 0.125f);
    Frames(2);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f);
    EXPECT_EQ(fresh.Id().slot, old.Id().slot);  // the slot was reused...
    old.Kill();
    // Had these calls reached the new tween, the delay and the endless loops would keep it active
    // after the eight frames below.
    old.SetDelay(5.f).SetLoops(-1);  // ...but the old handle no longer reaches it
    EXPECT_TRUE(fresh.IsActive());
    Frames(8);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_FLOAT_EQ(X(), 8.f);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // Covers a single full-strength swing, several damped ones, and an elasticity of zero, where
    // the node must not go below its start.
    for (const Case c : {Case{1, 1.f}, Case{4, 0.5f}, Case{3, 0.f}}) {
        node->SetLocalPosition({1.f, 0.f, 0.f});
        tweens.PunchPosition(*node, {2.f, 0.f, 0.f}, 1.f, c.vibrato, c.elasticity);
        float highest = 1.f, lowest = 1.f;
        for (int i = 0; i < 200; ++i) {
            // Frames of 1/200 s sample the motion finely enough to catch the peaks within the 0.01
            // tolerance below.
            app.Frame(1.f / 200.f);
            highest = std::max(highest, X());
            lowest = std::min(lowest, X());
        }
        EXPECT_NEAR(X(), 1.f, 1e-5f) << c.vibrato;
        // Start 1 plus punch 2 gives 3.
        EXPECT_NEAR(highest, 3.f, 0.01f) << c.vibrato;  // the first swing reaches the full punch
        // The return swings overshoot the start by at most `elasticity` of the next swing's size.
        EXPECT_LE(1.f - lowest, 2.f * c.elasticity + 1e-4f) << c.vibrato;
        if (c.elasticity == 0.f) {
            EXPECT_GE(lowest, 1.f - 1e-5f);
        } else {
            EXPECT_LT(lowest, 1.f - 0.1f);
        }
    }
    node->SetLocalScale({1.f, 1.f, 1.f});
    // Both last 0.15 s and so end within the second 0.125 s frame.
    tweens.PunchScale(*node, {0.25f, 0.25f, 0.25f}, 0.15f, 1, 1.f);
    tweens.PunchRotation(*node, {0.f, 30.f, 0.f}, 0.15f, 2, 1.f);
    Frames(2);
    EXPECT_NEAR(glm::distance(node->LocalScale(), glm::vec3(1.f)), 0.f, 1e-5f);
    EXPECT_NEAR(std::abs(node->LocalRotation().w), 1.f, 1e-5f);
}

TEST_F(TweenTest, ColourFadeAndFillTargets) {
    auto* swatch = node->AddComponent<Swatch>();
    auto* gauge = node->AddComponent<Gauge>();
    swatch->color = {1.f, 0.f, 0.f, 1.f};
    tweens.Color(*swatch, {0.f, 0.f, 1.f, 1.f}, 1.f).SetEase(Ease::Linear);
    tweens.Fill(*gauge, 1.f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    // 0.25 s is half of the fill's 0.5 s and a quarter of the colour's 1 s, so red has dropped to
    // 0.75.
    EXPECT_FLOAT_EQ(gauge->value, 0.5f);
    EXPECT_FLOAT_EQ(swatch->color.r, 0.75f);
    // A fade started during the colour tween changes only alpha; both compose.
    tweens.Fade(*swatch, 0.f, 0.75f).SetEase(Ease::Linear);
    // Brings both colour tweens to their end on the same frame, 1 s after the first began. Alpha
    // finishes at the fade's 0 although the colour tween's own target has alpha 1.
    Frames(6);
    EXPECT_EQ(swatch->color, glm::vec4(0.f, 0.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(gauge->value, 1.f);
    EXPECT_FALSE(tweens.IsTweening(*swatch));
}

TEST_F(TweenTest, ATargetOwnedByAnotherObjectDiesWithIt) {
    // A plain struct rather than a component, so the tween cannot learn of its end from the scene
    // and takes a node as owner.
    struct Material : IColorTarget {
        glm::vec4 c{1.f};
        glm::vec4 GetColor() const override { return c; }
        void SetColor(const glm::vec4& v) override { c = v; }
    } material;
    tweens.Color(material, *node, {0.f, 0.f, 0.f, 0.f}, 1.f);
    EXPECT_TRUE(tweens.IsTweening(material));
    // Finds the tween by its owner, not by the target it writes to.
    EXPECT_EQ(tweens.KillBound(*node), 1);
    tweens.Color(material, *node, {0.f, 0.f, 0.f, 0.f}, 1.f);
    scene.Destroy(node);
    Frames(2);
    EXPECT_FALSE(tweens.IsTweening(material));
}

TEST_F(TweenTest, ValueTweensOfEveryType) {
    // Starts outside the tweened range, so a setter that never ran would show.
    int i = -1;
    glm::vec2 v2{};
    glm::vec3 v3{};
    glm::vec4 v4{};
    tweens.Value(0, 10, 1.f, [&](int v) { i = v; }).SetEase(Ease::Linear);
    tweens.Value(glm::vec2(0.f), glm::vec2(2.f, 4.f), 1.f, [&](glm::vec2 v) { v2 = v; }).SetEase(Ease::Linear);
    tweens.Value(glm::vec3(1.f), glm::vec3(3.f), 1.f, [&](glm::vec3 v) { v3 = v; }).SetEase(Ease::Linear);
    tweens.Value(glm::vec4(0.f), glm::vec4(8.f), 1.f, [&](glm::vec4 v) { v4 = v; }).SetEase(Ease::Linear);
    // Three frames are 0.375 of each tween; the vec3 goes from 1 to 1 + 2 * 0.375 = 1.75.
    Frames(3);
    EXPECT_EQ(i, 4);  // 3.75 rounds to the nearest integer
    EXPECT_EQ(v2, glm::vec2(0.75f, 1.5f));
    EXPECT_EQ(v3, glm::vec3(1.75f));
    EXPECT_EQ(v4, glm::vec4(3.f));
}

TEST_F(TweenTest, CustomEaseCurveAndLargeCapturesWork) {
    // A step curve authored by the caller, and a callback too large for the inline buffer.
    struct Big {
        double payload[16] = {};
    } big;
    // Only the last element is set, so reading it back shows that the capture was kept in full.
    big.payload[15] = 42.0;
    double seen = 0.0;
    tweens.Move(*node, {8.f, 0.f, 0.f}, 1.f)
        .SetEase([](float t) { return t < 0.5f ? 0.f : 1.f; })
        .OnComplete([big, &seen] { seen = big.payload[15]; });
    Frames(3);
    EXPECT_EQ(X(), 0.f);
    // The fourth frame lands exactly on t = 0.5, where the step curve switches to 1.
    Frames(1);
    EXPECT_EQ(X(), 8.f);
    Frames(4);
    EXPECT_EQ(seen, 42.0);
}

TEST_F(TweenTest, OddDurationsAndLoopCountsAreSanitised) {
    int completes = 0;
    tweens.Move(*node, {3.f, 0.f, 0.f}, -1.f).OnComplete([&] { ++completes; });
    Frames(1);
    EXPECT_EQ(X(), 3.f);  // a negative duration ends on the first step
    Tween t = tweens.Move(*node, {5.f, 0.f, 0.f}, 0.f).SetLoops(-1);  // endless and instant: one loop
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(X(), 5.f);
    // A loop count of zero is treated as one, which leaves the total at a single 0.25 s pass.
    Tween z = tweens.Move(*node, {6.f, 0.f, 0.f}, 0.25f).SetLoops(0);
    EXPECT_FLOAT_EQ(z.TotalDuration(), 0.25f);
    EXPECT_EQ(completes, 1);
}

// A stand-in for a physics body: records the moves it was asked to make.
class FakeBody : public Component {
    ASH_COMPONENT(FakeBody)
    std::vector<glm::vec3> moves;
    std::vector<glm::quat> turns;
    // Both calls only record their argument and leave the node where it is, so a node that moves
    // shows that the tween went round the body.
    void MovePosition(glm::vec3 p) { moves.push_back(p); }
    void MoveRotation(glm::quat q) { turns.push_back(q); }
};

TEST_F(TweenTest, NodesWithABodyAreMovedThroughIt) {
    // Installed before the tweens are made. It is built for FakeBody, and nodes without that
    // component are still moved directly.
    tweens.SetBodyMover(BodyMoverFor<FakeBody>());
    auto* body = node->AddComponent<FakeBody>();
    Node* plain = scene.CreateNode("plain");
    tweens.Move(*node, {8.f, 0.f, 0.f}, 0.25f).SetEase(Ease::Linear);
    tweens.Move(*plain, {8.f, 0.f, 0.f}, 0.25f).SetEase(Ease::Linear);
    Node* optOut = scene.CreateNode("optOut");
    optOut->AddComponent<FakeBody>();
    // This node has a body too but opts out, so the tween writes to the node itself.
    tweens.Move(*optOut, {8.f, 0.f, 0.f}, 0.25f).SetEase(Ease::Linear).SetUseBody(false);
    Frames(2);
    // One request per frame, at the halfway point and at the end.
    EXPECT_THAT(body->moves, ElementsAre(glm::vec3(4.f, 0.f, 0.f), glm::vec3(8.f, 0.f, 0.f)));
    tweens.Rotate(*node, glm::angleAxis(1.f, glm::vec3(0.f, 1.f, 0.f)), 0.125f);
    Frames(1);
    ASSERT_EQ(body->turns.size(), 1u);
    EXPECT_NEAR(std::abs(glm::dot(body->turns[0], glm::angleAxis(1.f, glm::vec3(0.f, 1.f, 0.f)))), 1.f, 1e-5f);
    // Still the identity: the turn went to the body as well.
    EXPECT_EQ(node->Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(X(), 0.f);  // the body, not the tween, moves the node
    EXPECT_EQ(plain->Position().x, 8.f);
    EXPECT_EQ(optOut->Position().x, 8.f);
}

}  // namespace
}  // namespace ash::test
