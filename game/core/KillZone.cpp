#include "game/core/KillZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/IKillable.h"

namespace Kestrune {

bool KillZone::KillFrom(const ash::Node& node) {
    IKillable* target = node.FindInAncestors<IKillable>();
    if (!target) return false;
    target->Kill();
    return true;
}

void KillZone::OnTriggerEnter(ash::Collider& other) { KillFrom(other.GetNode()); }

}  // namespace Kestrune
