/*
 * Kills what enters a trigger volume and tells whether a point lies in one. Killing looks up the
 * ancestors of the entering node, while Holds looks down through a level.
 */
#include "game/core/KillZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/IKillable.h"

#include <vector>

namespace Kestrune {

bool KillZone::KillFrom(const ash::Node& node) {
    IKillable* target = node.FindInAncestors<IKillable>();
    // A nearest killable that does not fall ends the search; none further up is tried.
    if (!target || !target->FallsIntoKillZones()) return false;
    target->Kill();
    return true;
}

bool KillZone::Holds(const ash::Node& level, glm::vec3 point) {
    std::vector<KillZone*> zones;
    level.FindAllInSubtree(zones);
    for (const KillZone* zone : zones)
        if (const ash::Collider* volume = zone->GetNode().GetComponent<ash::Collider>()) {
            ash::Aabb box = volume->Bounds();
            // Raises only the top: a box from y 0 to 1 accepts points up to 1.5.
            box.max.y += REACH;
            if (box.Contains(point)) return true;
        }
    return false;
}

void KillZone::OnTriggerEnter(ash::Collider& other) { KillFrom(other.GetNode()); }

}  // namespace Kestrune
