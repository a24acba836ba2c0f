/*
 * Hands the touched collider's node, `damage` and the `ignored` target to DamageThrough.
 */
#include "game/combat/BeamDamageTrigger.h"

#include "engine/physics/Collider.h"
#include "game/combat/DamageRoute.h"

namespace Kestrune {

void BeamDamageTrigger::OnTriggerStay(ash::Collider& other) { DamageThrough(other.GetNode(), damage, ignored.Get()); }

}  // namespace Kestrune
