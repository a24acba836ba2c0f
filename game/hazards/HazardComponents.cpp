/*
 * Registers the hazard component classes with the component registry of the given resources, one
 * call per class.
 */
#include "game/hazards/HazardComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/hazards/AirDrop.h"
#include "game/hazards/AutoRotate.h"
#include "game/hazards/AutoRotatePhysics.h"
#include "game/hazards/BOX.h"
#include "game/hazards/Elevator.h"
#include "game/hazards/FlameCone.h"
#include "game/hazards/FlameTurret.h"
#include "game/hazards/InvisibleForceGun.h"
#include "game/hazards/Parachute.h"
#include "game/hazards/PointGizmo.h"
#include "game/hazards/TurnToCam.h"
#include "game/hazards/Wall.h"
#include "game/hazards/Whirlwind.h"

namespace Kestrune {

// Register is a template over the component class, so a new hazard needs both its header included
// above and its own line here.
void RegisterHazardTypes(ash::Resources& resources) {
    // Held by reference, so the registrations land in the registry that the resources own and not
    // in a local copy.
    ash::ComponentRegistry& registry = resources.Components();
    registry.Register<FlameTurret>();
    registry.Register<FlameCone>();
    registry.Register<Whirlwind>();
    registry.Register<Elevator>();
    registry.Register<Wall>();
    registry.Register<Parachute>();
    registry.Register<AirDrop>();
    registry.Register<AutoRotate>();
    registry.Register<AutoRotatePhysics>();
    registry.Register<BOX>();
    registry.Register<TurnToCam>();
    registry.Register<InvisibleForceGun>();
    registry.Register<PointGizmo>();
}

}  // namespace Kestrune
