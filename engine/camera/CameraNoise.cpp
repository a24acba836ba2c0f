/*
 * Computes gradient noise from hashed lattice points, with no table or stored state, so a seed and
 * time always give the same value; it also interpolates camera states.
 */
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraState.h"

#include <cmath>

namespace ash {
namespace {

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// Gradient in [-1, 1] at lattice point i.
float gradient(uint32_t seed, int32_t i) {
    return float(hash(uint32_t(i) * 0x9e3779b9U ^ hash(seed))) / 2147483647.5f - 1.f;
}

}  // namespace

float SmoothNoise(uint32_t seed, float t) {
    // Rounding down, not towards zero, keeps f from going negative: t = -0.25 gives cell -1 and f
    // = 0.75.
    const float fl = std::floor(t);
    const int32_t i = int32_t(fl);
    const float f = t - fl;
    const float a = gradient(seed, i) * f;
    const float b = gradient(seed, i + 1) * (f - 1.f);
    // The weight has zero slope at both ends, so neighbouring cells join smoothly.
    const float u = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    // A 1-D gradient noise peaks at half its gradient; doubling uses the full [-1, 1].
    return 2.f * (a + (b - a) * u);
}

CameraState Blend(const CameraState& from, const CameraState& to, float w) {
    CameraState out;
    out.position = from.position + (to.position - from.position) * w;
    out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    return out;
}

}  // namespace ash
