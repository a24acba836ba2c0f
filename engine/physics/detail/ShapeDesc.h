#pragma once
// The parameters of a collider's shape, as plain values the world can compare from one step to the next.
#include <glm/vec3.hpp>

#include <cstdint>

namespace ash::detail {

struct MeshBvh;

struct ShapeDesc {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};   // box: full edge lengths
    float radius = 0.5f;   // sphere, capsule
    float height = 2.f;    // capsule: end to end, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
    const MeshBvh* mesh = nullptr;  // mesh: kept alive by the MeshCollider (and by the world while built)

    bool operator==(const ShapeDesc&) const = default;
};

}  // namespace ash::detail
