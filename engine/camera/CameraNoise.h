#pragma once
// Smooth, deterministic noise for camera shake: one-dimensional gradient noise, continuous with a continuous
// first derivative, seeded per channel so the axes move independently.
#include "engine/scene/ComponentTraits.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace ash {

/// Smooth noise in [-1, 1] at time `t` (in cycles); different seeds give unrelated signals.
float SmoothNoise(uint32_t seed, float t);

/// How a noise channel moves the camera at gain 1: amplitudes of position (metres, camera space) and rotation
/// (degrees about the camera's x, y, z), and their frequencies in cycles per second.
struct NoiseProfile {
    ASH_REFLECT_RECORD(NoiseProfile)
    glm::vec3 positionAmplitude{0.05f, 0.05f, 0.f};
    glm::vec3 positionFrequency{6.f, 7.f, 5.f};
    glm::vec3 rotationAmplitude{1.f, 1.f, 0.5f};
    glm::vec3 rotationFrequency{8.f, 9.f, 6.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, positionAmplitude);
        ASH_FIELD(f, positionFrequency);
        ASH_FIELD(f, rotationAmplitude);
        ASH_FIELD(f, rotationFrequency);
    }
};

}  // namespace ash
