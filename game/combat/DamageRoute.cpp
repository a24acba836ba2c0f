/*
 * Carries damage from a touched node up to the entity that owns it, and throws loose pieces about.
 * Damage volumes and crates share these helpers, so a hit on a child collider reaches its owner
 * the same way.
 */
#include "game/combat/DamageRoute.h"

#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/combat/TimedDestroy.h"
#include "game/entities/IDamageable.h"

namespace Kestrune {

IDamageable* DamageableInParents(const ash::Node& node) { return node.FindInAncestors<IDamageable>(); }

IDamageable* DamageThrough(const ash::Node& touched, float damage, const IDamageable* ignored) {
    IDamageable* target = DamageableInParents(touched);
    if (!target || target == ignored) return nullptr;
    target->TakeDamage(damage);
    return target;
}

void PushPiece(ash::Collider& piece, float power, glm::vec3 centre, float radius, float upForce, float lifetime) {
    ash::RigidBody* body = piece.AttachedBody();
    ash::Node& node = body ? body->GetNode() : piece.GetNode();
    // The new body goes on the collider's own node, which is also the node removed later.
    if (!body) body = node.AddComponent<ash::RigidBody>();
    body->SetKinematic(false);
    body->AddExplosion(power, centre, radius, upForce, ash::ForceMode::Impulse);
    DestroyAfter(node, lifetime);
}

}  // namespace Kestrune
