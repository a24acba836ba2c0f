#pragma once
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace ash {

/// Triangle soup for MeshCollider: positions in the node's space and three indices per triangle. Shared
/// read-only between colliders (std::shared_ptr<const TriangleMesh>). Winding does not matter: both sides of
/// a triangle collide.
struct TriangleMesh {
    static constexpr std::string_view kAssetType = "CollisionMesh";

    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace ash
