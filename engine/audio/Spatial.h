#pragma once
// Positional sound: where the ears are, and how loudness falls off with distance.
#include <glm/vec3.hpp>

#include <cstdint>

namespace ash {

/// The listener's pose in world space (metres). Forward and up need not be normalised but must not be
/// parallel.
struct ListenerPose {
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
};

enum class Rolloff : uint8_t {
    Linear,   ///< full volume up to the minimum distance, silent from the maximum distance on
    Inverse,  ///< minDistance / distance, held from the maximum distance on (never silent)
};

/// Loudness in [0, 1] of a fully positional sound `distance` metres away. A maximum below the minimum is
/// treated as equal to it (a hard edge for Linear).
float DistanceGain(float distance, float minDistance, float maxDistance, Rolloff rolloff);

}  // namespace ash
