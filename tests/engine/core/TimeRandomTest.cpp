/*
 * Checks the frame clock's split into fixed steps and the ranges and repeatability of the random
 * generator. A frame begins with BeginFrame, then NextFixedStep is called until it returns false;
 * time too short for a step carries over into the next frame.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <set>

namespace ash {
namespace {

TEST(Time, FixedStepsCatchUpButAreCappedForSlowFrames) {
    struct Case {
        float frame;
        int expectSteps;
    };
    // The maximum frame delta (1/3 s) bounds catch-up to 16 steps of 0.02 s.
    for (const Case& c : {Case{0.02f, 1}, Case{0.019f, 0}, Case{0.1f, 5}, Case{5.f, 16}}) {
        SCOPED_TRACE(c.frame);
        Time t;
        t.BeginFrame(c.frame);
        int steps = 0;
        while (t.NextFixedStep()) {
            EXPECT_FLOAT_EQ(t.Delta(), 0.02f) << "inside a step Delta is the step";
            ++steps;
        }
        t.EndFixedSteps();
        EXPECT_EQ(steps, c.expectSteps);
    }
}

TEST(Time, ScaleZeroStopsGameTimeButNotRealTime) {
    Time t;
    t.SetTimeScale(0.f);
    t.BeginFrame(0.5f);
    EXPECT_EQ(t.GameTime(), 0.0);
    EXPECT_EQ(t.Delta(), 0.f);
    // 0.5 s is above the 1/3 s cap on catch-up, yet real time reports the whole frame.
    EXPECT_FLOAT_EQ(t.UnscaledDelta(), 0.5f);
    EXPECT_DOUBLE_EQ(t.RealTime(), 0.5);
    // A negative scale becomes 0, so game time cannot run backwards.
    t.SetTimeScale(-3.f);
    EXPECT_EQ(t.TimeScale(), 0.f);
}

TEST(Time, ManyFramesNeitherLoseNorGainSteps) {
    Time t;
    int steps = 0;
    for (int i = 0; i < 6000; ++i) {
        // A 60 Hz frame is shorter than a 0.02 s step: the first yields none, the second brings
        // the total to 0.033 s and yields one.
        t.BeginFrame(1.f / 60.f);
        while (t.NextFixedStep()) ++steps;
    }
    // 100 s of 60 Hz frames hold 5000 steps; float accumulation may lose at most one to rounding.
    EXPECT_NEAR(steps, 5000, 1);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesHonourTheirBounds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "integer maximum is exclusive";
        seen.insert(v);
        const float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // The integers -2 to 2: both the minimum and the maximum less one do come up.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(r.Range(5, 2), 5);
}

}  // namespace
}  // namespace ash
