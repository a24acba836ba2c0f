#pragma once
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// A trigger volume that kills outright whatever killable thing enters it (the first IKillable on the
/// entering collider's object or its ancestors), whatever its hit points or invincibility. Needs a trigger
/// collider on the same object.
class KillZone : public VXBehaviour {
    ASH_COMPONENT(KillZone)

    /// Kills the first IKillable on `node` or its ancestors; false when there is none or it does not fall.
    static bool KillFrom(const ash::Node& node);
    /// Whether `point` lies in one of the kill zones below `level`, or up to REACH above its top: where a
    /// body stood when the zone took it.
    static bool Holds(const ash::Node& level, glm::vec3 point);
    static constexpr float REACH = 0.5f;

protected:
    void OnTriggerEnter(ash::Collider& other) override;
};

}  // namespace Kestrune
