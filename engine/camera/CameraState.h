#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ash {

/// What a camera shows: a world pose and a vertical field of view in degrees.
struct CameraState {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
};

/// Blend of two states: positions and fov linearly, rotations along the shortest arc. w in [0, 1].
CameraState Blend(const CameraState& from, const CameraState& to, float w);

}  // namespace ash
