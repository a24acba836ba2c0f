/*
 * Checks the easing functions as plain maths, without a scene or a tween. One table pins values at
 * chosen times, and loops over the whole enum check the endpoints, the clamping and the direction
 * of the curves. Those loops cast 0 to kEaseCount - 1 to Ease, so the enum values must stay
 * contiguous from zero. The name functions are checked both ways, since tests here also use the
 * names in messages and to choose curves.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ash {
namespace {

// One expected point on a curve. For example InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
// InBounce at 0.8 mirrors OutBounce at 0.2: 1 - 0.3025 = 0.6975.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from each curve's definition.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
    {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
    {Ease::InOutSine, 0.25f, (1.f - std::cos(0.25f * 3.14159265f)) / 2.f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // dips below 0
    {Ease::OutBack, 0.5f, 1.f - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -std::exp2(-5.f) * std::sin((5.f - 10.75f) * 2.f * 3.14159265f / 3.f)},
    {Ease::OutElastic, 0.5f, std::exp2(-5.f) * std::sin((5.f - 0.75f) * 2.f * 3.14159265f / 3.f) + 1.f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
    {Ease::InBounce, 0.8f, 1.f - 7.5625f * 0.04f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

TEST(Easing, ValuesAtChosenTimes) {
    for (const auto& c : kCases) {
        EXPECT_NEAR(ease::Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = Ease(i);
        EXPECT_NEAR(ease::Evaluate(e, 0.f), 0.f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(ease::Evaluate(e, 1.f), 1.f, 1e-6f) << EaseName(e);
        // Exact equality holds here because an input outside [0, 1] must give the same result as
        // the nearer end.
        EXPECT_EQ(ease::Evaluate(e, -2.f), ease::Evaluate(e, 0.f)) << EaseName(e);
        EXPECT_EQ(ease::Evaluate(e, 3.f), ease::Evaluate(e, 1.f)) << EaseName(e);
    }
}

TEST(Easing, MonotonicCurvesNeverOvershoot) {
    // Back, elastic and bounce are allowed outside [0, 1] (bounce stays inside but is not monotonic).
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = Ease(i);
        const std::string name = EaseName(e);
        // Curves are left out by their name, so a new curve that overshoots needs one of these
        // words in its name or its own exclusion.
        if (name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos ||
            name.find("Bounce") != std::string::npos)
            continue;
        float previous = 0.f;
        for (int k = 1; k <= 100; ++k) {
            const float v = ease::Evaluate(e, k / 100.f);
            // Each sample may fall below the one before by rounding only. Together with the end
            // value of 1 checked above, not falling also keeps the curve from passing 1.
            EXPECT_GE(v, previous - 1e-6f) << name << " at " << k / 100.f;
            previous = v;
        }
    }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(Ease(i)), parsed));
        EXPECT_EQ(parsed, Ease(i));
    }
    // Starts at something other than Linear, so a failed parse that fell back to Linear would
    // show. Unknown and null names must both return false and leave the output alone.
    Ease untouched = Ease::OutBounce;
    EXPECT_FALSE(ParseEase("InOutWobble", untouched));
    EXPECT_FALSE(ParseEase(nullptr, untouched));
    EXPECT_EQ(untouched, Ease::OutBounce);
}

}  // namespace
}  // namespace ash
