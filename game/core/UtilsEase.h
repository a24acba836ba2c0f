#pragma once
// The standard easing polynomials, for t from 0 to 1.

namespace Kestrune::UtilsEase {

constexpr float InQuad(float t) { return t * t; }
constexpr float OutQuad(float t) { return t * (2.f - t); }
constexpr float InOutQuad(float t) { return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t; }
constexpr float InCubic(float t) { return t * t * t; }
constexpr float OutCubic(float t) { return (t - 1.f) * (t - 1.f) * (t - 1.f) + 1.f; }
constexpr float InOutCubic(float t) {
    return t < 0.5f ? 4.f * t * t * t : (t - 1.f) * (2.f * t - 2.f) * (2.f * t - 2.f) + 1.f;
}
constexpr float InQuart(float t) { return t * t * t * t; }
constexpr float OutQuart(float t) { return 1.f - (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f); }
constexpr float InOutQuart(float t) {
    return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f);
}
constexpr float InQuint(float t) { return t * t * t * t * t; }
constexpr float OutQuint(float t) { return 1.f + (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f); }
constexpr float InOutQuint(float t) {
    return t < 0.5f ? 16.f * t * t * t * t * t
                    : 1.f + 16.f * (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f) * (t - 1.f);
}

}  // namespace Kestrune::UtilsEase
