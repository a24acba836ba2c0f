#pragma once
// Easing curves as pure functions of normalised time t in [0, 1] (inputs outside are clamped). Every curve
// maps 0 to 0 and 1 to 1; the back and elastic families overshoot in between.
#include <cstdint>

namespace ash {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Appended, so the values above keep their numbers.
    InQuint, OutQuint, InOutQuint,
};

/// Number of values in Ease (for tables and loops over every curve).
inline constexpr int kEaseCount = int(Ease::InOutQuint) + 1;

/// Name of a curve as authored in data files ("InOutSine"); "Unknown" for an out-of-range value.
const char* EaseName(Ease ease);
/// The curve with this name; false (and `out` unchanged) when there is none.
bool ParseEase(const char* name, Ease& out);

namespace ease {

/// Default overshoot of the back curves: about 10 % past the end.
inline constexpr float kBackOvershoot = 1.70158f;

float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InBack(float t, float overshoot = kBackOvershoot);
float OutBack(float t, float overshoot = kBackOvershoot);
float InOutBack(float t, float overshoot = kBackOvershoot);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);

/// Dispatches on the enum with each curve's default parameters.
float Evaluate(Ease ease, float t);

}  // namespace ease
}  // namespace ash
