/*
 * Maps a progress value t to an eased one: each curve clamps t to 0..1 and runs from 0 to 1,
 * though the Back and Elastic ones can swing outside that range on the way. Evaluate picks a curve
 * from an Ease value, while EaseName and ParseEase convert between that value and its text. The
 * functions keep no state between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace ash {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A NaN fails both comparisons and comes back unchanged.
float clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }

// Indexed by the integer value of Ease, so the order must match the enumerators; a name out of
// place would make both EaseName and ParseEase wrong.
const char* const kNames[kEaseCount] = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
    "InQuint",   "OutQuint",   "InOutQuint",
};

}  // namespace

const char* EaseName(Ease e) {
    const int i = int(e);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

// Matches the exact spelling, including case. On failure `out` keeps its old value, so a caller
// can preset a default.
bool ParseEase(const char* name, Ease& out) {
    if (!name) return false;
    for (int i = 0; i < kEaseCount; ++i) {
        if (std::strcmp(kNames[i], name) == 0) {
            out = Ease(i);
            return true;
        }
    }
    return false;
}

namespace ease {

float Linear(float t) { return clamp01(t); }

float InSine(float t) { return 1.f - std::cos(clamp01(t) * kPi * 0.5f); }
float OutSine(float t) { return std::sin(clamp01(t) * kPi * 0.5f); }
float InOutSine(float t) { return -(std::cos(kPi * clamp01(t)) - 1.f) * 0.5f; }

float InQuad(float t) {
    t = clamp01(t);
    return t * t;
}
float OutQuad(float t) {
    t = clamp01(t);
    // Same as 1 - (1 - t)^2: t = 0.25 gives 0.4375.
    return t * (2.f - t);
}
float InOutQuad(float t) {
    t = clamp01(t);
    return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
}

float InCubic(float t) {
    t = clamp01(t);
    return t * t * t;
}
float OutCubic(float t) {
    const float u = 1.f - clamp01(t);
    return 1.f - u * u * u;
}
float InOutCubic(float t) {
    t = clamp01(t);
    // The factor makes the halves meet at 0.5: 4 * 0.5^3 = 0.5. The quartic and quintic versions
    // need 8 and 16 for the same reason.
    if (t < 0.5f) return 4.f * t * t * t;
    const float u = 1.f - t;
    return 1.f - 4.f * u * u * u;
}

float InQuart(float t) {
    t = clamp01(t);
    return t * t * t * t;
}
float OutQuart(float t) {
    const float u = 1.f - clamp01(t);
    return 1.f - u * u * u * u;
}
float InOutQuart(float t) {
    t = clamp01(t);
    if (t < 0.5f) return 8.f * t * t * t * t;
    const float u = 1.f - t;
    return 1.f - 8.f * u * u * u * u;
}
float InQuint(float t) {
    t = clamp01(t);
    return t * t * t * t * t;
}
float OutQuint(float t) {
    const float u = 1.f - clamp01(t);
    return 1.f - u * u * u * u * u;
}
float InOutQuint(float t) {
    t = clamp01(t);
    if (t < 0.5f) return 16.f * t * t * t * t * t;
    const float u = 1.f - t;
    return 1.f - 16.f * u * u * u * u * u;
}

// The exponential curves are pinned at both ends: 2^-10 is not quite 0.
float InExpo(float t) {
    t = clamp01(t);
    return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
}
float OutExpo(float t) {
    t = clamp01(t);
    return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
}
float InOutExpo(float t) {
    t = clamp01(t);
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Both halves have exponent 0 at t = 0.5 and so give 0.5 there.
    return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
}

float InBack(float t, float s) {
    t = clamp01(t);
    // Negative while t < s / (s + 1), which is the pull back before the start. With s = 1 and t =
    // 0.25 it gives 0.03125 - 0.0625 = -0.03125. With s = 0 it is a plain cubic.
    return (s + 1.f) * t * t * t - s * t * t;
}
float OutBack(float t, float s) {
    // u runs from -1 to 0, which makes this 1 - InBack(1 - t): the overshoot comes at the end,
    // above 1.
    const float u = clamp01(t) - 1.f;
    return 1.f + (s + 1.f) * u * u * u + s * u * u;
}
float InOutBack(float t, float s) {
    t = clamp01(t);
    const float k = s * 1.525f;
    if (t < 0.5f) {
        const float x = 2.f * t;
        return x * x * ((k + 1.f) * x - k) * 0.5f;
    }
    // x runs from -1 to 0 here. At x = -1 the result is (-1 + 2) / 2 = 0.5, where the first half
    // ends.
    const float x = 2.f * t - 2.f;
    return (x * x * ((k + 1.f) * x + k) + 2.f) * 0.5f;
}

float InElastic(float t) {
    t = clamp01(t);
    // The ends are returned as they are because the formula misses 0 slightly: at t = 0 it would
    // give about -0.0005.
    if (t <= 0.f || t >= 1.f) return t;
    // One full swing takes 0.3 of t, since 10 * 0.3 * c is 2 pi.
    constexpr float c = 2.f * kPi / 3.f;
    return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c);
}
float OutElastic(float t) {
    t = clamp01(t);
    if (t <= 0.f || t >= 1.f) return t;
    constexpr float c = 2.f * kPi / 3.f;
    return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * c) + 1.f;
}
float InOutElastic(float t) {
    t = clamp01(t);
    if (t <= 0.f || t >= 1.f) return t;
    constexpr float c = 2.f * kPi / 4.5f;
    // The shift of 11.125 puts the sine at -1 when t = 0.5, so both halves give 0.5 there.
    const float s = std::sin((20.f * t - 11.125f) * c);
    return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * s) * 0.5f : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
}

float OutBounce(float t) {
    t = clamp01(t);
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // n equals d * d, so the first parabola reaches exactly 1 at t = 1 / d. Each later arc is
    // centred on its own low point and touches 1 at both ends: the second spans 0.5 / d either
    // side of 1.5 / d, giving 0.25 + 0.75 = 1. Changing n, d or an offset alone would make the
    // curve jump.
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - clamp01(t)); }
float InOutBounce(float t) {
    t = clamp01(t);
    // Each half runs a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2, about
    // 0.117, and t = 0.75 gives about 0.883.
    return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
}

float Evaluate(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return Linear(t);
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return OutSine(t);
        case Ease::InOutSine: return InOutSine(t);
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return OutQuad(t);
        case Ease::InOutQuad: return InOutQuad(t);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return OutCubic(t);
        case Ease::InOutCubic: return InOutCubic(t);
        case Ease::InQuart: return InQuart(t);
        case Ease::OutQuart: return OutQuart(t);
        case Ease::InOutQuart: return InOutQuart(t);
        case Ease::InQuint: return InQuint(t);
        case Ease::OutQuint: return OutQuint(t);
        case Ease::InOutQuint: return InOutQuint(t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return OutExpo(t);
        case Ease::InOutExpo: return InOutExpo(t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return OutBack(t);
        case Ease::InOutBack: return InOutBack(t);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOutBounce(t);
    }
    // Reached when e is none of the listed values, for example after a cast from an integer; the
    // result is then linear.
    return clamp01(t);
}

}  // namespace ease
}  // namespace ash
