#include "game/core/LevelGeometry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"

#include <vector>

namespace Kestrune {

ash::NavGeometry LevelGeometry::Collect(const ash::Node& level) {
    ash::NavGeometry geometry;
    std::vector<ash::BoxCollider*> boxes;
    level.GetComponentsInChildren(boxes);
    for (const ash::BoxCollider* box : boxes) {
        if (!box->IsEnabled() || box->IsTrigger()) continue;
        const ash::Node& node = box->GetNode();
        if (const ash::RigidBody* body = node.GetComponentInParent<ash::RigidBody>(); body && body->IsEnabled()) continue;
        const glm::vec3 scale = node.LossyScale();
        const glm::vec3 half = 0.5f * box->Size() * scale;
        const glm::vec3 center = node.TransformPoint(box->Center());
        geometry.AddBox(center, node.Rotation(), half,
                        node.CompareTag(GROUND_TAG) ? ash::NavArea::Walkable : ash::NavArea::Obstacle);
    }
    return geometry;
}

}  // namespace Kestrune
