#pragma once
#include "engine/physics/Collider.h"

namespace ash {
class Node;
}

namespace Kestrune {

class IDamageable;

/// Tags the combat layer reads on colliders.
inline constexpr const char* PIECE_TAG = "Piece";
inline constexpr const char* DESTRUCTIBLE_TAG = "Destructible";
inline constexpr const char* DAMAGING_ABILITY_TAG = "DamagingAbility";

/// The damageable entity a touched object belongs to: the nearest IDamageable on the node or its ancestors.
IDamageable* DamageableInParents(const ash::Node& node);

/// The one way every source hurts: the IDamageable among the parents of `touched`, unless it is `ignored`
/// (the shooter or the owner; there are no teams). Returns the entity asked to take the hit, or nullptr.
/// The entity's own invincibility window decides whether the hit counts.
IDamageable* DamageThrough(const ash::Node& touched, float damage, const IDamageable* ignored);

/// Pushes a loose piece away from `centre` as an instant impulse (adding a body if it has none, and making
/// it dynamic) and removes it `lifetime` seconds later.
void PushPiece(ash::Collider& piece, float power, glm::vec3 centre, float radius, float upForce, float lifetime);

}  // namespace Kestrune
