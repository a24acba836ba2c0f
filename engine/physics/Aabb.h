#pragma once
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace ash {

/// World-space axis-aligned box, in metres.
struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    /// Half the size on each axis.
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    /// Points on the faces count as inside.
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(glm::vec3 p) const { return glm::clamp(p, min, max); }
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void Encapsulate(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace ash
