/*
 * Turns authored ranges and emitter shapes into random values, advancing the caller's generator.
 * How many numbers a draw takes depends on the settings alone, so the same seed and settings
 * repeat the sequence. Shape samples are in emitter space; placing and scaling them is left to the
 * caller.
 */
#include "engine/render/ParticleModules.h"

#include "engine/core/Random.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

glm::vec3 RandomUnitVector(Random& random) {
    // Uniform height and angle cover the sphere evenly, where two uniform angles would crowd the
    // poles; z = 0.6 gives r = 0.8.
    const float z = random.Value() * 2.f - 1.f;
    const float phi = random.Value() * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

float FloatRange::Draw(Random& random) const {
    if (min == max) return min;
    return min + (max - min) * random.Value();
}

glm::vec4 ColorRange::Draw(Random& random) const {
    if (min == max) return min;
    return glm::mix(min, max, random.Value());
}

EmitterShape::Sample EmitterShape::Draw(Random& random) const {
    const float r = std::max(radius, 0.f);
    switch (type) {
        case EmitterShapeType::Point:
            return {glm::vec3(0.f), RandomUnitVector(random)};
        case EmitterShapeType::Sphere: {
            const glm::vec3 direction = RandomUnitVector(random);
            // The cube root spreads points evenly through the ball's volume rather than crowding the centre.
            const float distance = fromShell ? r : r * std::cbrt(random.Value());
            return {direction * distance, direction};
        }
        case EmitterShapeType::Cone: {
            // The square root keeps density even over the disc: a draw of 0.25 gives rho 0.5, the
            // circle holding a quarter of the area.
            const float rho = fromShell ? 1.f : std::sqrt(random.Value());
            const float theta = random.Value() * glm::two_pi<float>();
            const glm::vec2 disc = rho * glm::vec2(std::cos(theta), std::sin(theta));
            const float spread = std::tan(glm::radians(std::clamp(angle, 0.f, 89.f)));
            // The tilt uses the unit disc, not disc * r, so radius 0 still spreads; at 45 degrees,
            // rho 0.5 leans about 26.6 degrees.
            return {glm::vec3(disc * r, 0.f), glm::normalize(glm::vec3(disc * spread, 1.f))};
        }
        case EmitterShapeType::Box: {
            const glm::vec3 u(random.Value(), random.Value(), random.Value());
            return {(u - 0.5f) * glm::abs(boxSize), {0.f, 0.f, 1.f}};
        }
    }
    return {glm::vec3(0.f), {0.f, 0.f, 1.f}};
}

}  // namespace ash
