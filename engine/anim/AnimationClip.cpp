/*
 * Evaluates a keyframed curve at a given time by clamping outside the key range, finding the two
 * surrounding keys by binary search and blending them as the curve's interpolation asks; the
 * search relies on keys sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace ash {

glm::vec3 AnimCurve::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The clamps above keep i1 within 1 and size -
    // 1: with keys at 0, 1 and 2, time 1 gives i0 = 1, i1 = 2.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i1 = size_t(after - keys.begin());
    const size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    if (interpolation == Interpolation::Step || span <= 0.f) return a.value;
    const float u = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite with finite-difference tangents; the end keys get flat tangents so loops settle.
    const auto tangent = [this](size_t i) -> glm::vec3 {
        if (i == 0 || i + 1 >= keys.size()) return glm::vec3(0.f);
        const float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0.f ? (keys[i + 1].value - keys[i - 1].value) / dt : glm::vec3(0.f);
    };
    // Tangents are per second; multiplying by span converts them to the 0 to 1 range of u.
    const glm::vec3 m0 = tangent(i0) * span;
    const glm::vec3 m1 = tangent(i1) * span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (2.f * u3 - 3.f * u2 + 1.f) * a.value + (u3 - 2.f * u2 + u) * m0 + (-2.f * u3 + 3.f * u2) * b.value +
           (u3 - u2) * m1;
}

}  // namespace ash
