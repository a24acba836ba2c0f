#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A trigger volume that kills outright whatever killable thing enters it (the first IKillable on the
/// entering collider's object or its ancestors), whatever its hit points or invincibility. Needs a trigger
/// collider on the same object.
class KillZone : public VXBehaviour {
    ASH_COMPONENT(KillZone)

    /// Kills the first IKillable on `node` or its ancestors; false when there is none.
    static bool KillFrom(const ash::Node& node);

protected:
    void OnTriggerEnter(ash::Collider& other) override;
};

}  // namespace Kestrune
