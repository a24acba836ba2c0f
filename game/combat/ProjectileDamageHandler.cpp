/*
 * Waits for the hit reported by the ProjectileFlight on the same node, then deals with it in
 * order: the entity struck, the surroundings if the shot is explosive, a struck crate, and last a
 * struck destructible object. The shooter is handed to or compared at each damage step made here,
 * so that it is left out.
 */
#include "game/combat/ProjectileDamageHandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/DamageRoute.h"
#include "game/combat/ExplosiveBox.h"
#include "game/combat/ProjectileFlight.h"
#include "game/entities/IDamageable.h"

#include <array>

namespace Kestrune {

void ProjectileDamageHandler::OnStart() {
    if (ProjectileFlight* flight = GetNode().GetComponent<ProjectileFlight>())
        flight->onProjectileCollision().Subscribe(this, &ProjectileDamageHandler::TryApplyDamage);
}

void ProjectileDamageHandler::TryApplyDamage(const ash::RaycastHit& hit) {
    // The body's node is preferred to the collider's. With neither, only the blast can still do
    // anything.
    ash::Node* hitNode = hit.body ? &hit.body->GetNode() : hit.collider ? &hit.collider->GetNode() : nullptr;
    IDamageable* shooter = _ignored.Get();
    // The result is kept so that the blast below does not damage the same entity a second time.
    IDamageable* direct = hitNode ? DamageThrough(*hitNode, damage, shooter) : nullptr;

    if (isExplosive) {
        if (ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene())) {
            std::array<ash::Collider*, MAX_BLAST_COLLIDERS> inRange{};
            // Only the first count slots are filled, and the loop must not read past them.
            const int count = world->OverlapSphereInto(hit.point, radius, inRange.data(), MAX_BLAST_COLLIDERS);
            for (int i = 0; i < count; ++i) {
                ash::Collider& collider = *inRange[size_t(i)];
                IDamageable* other = DamageableInParents(collider.GetNode());
                if (other && other != direct && other != shooter) other->TakeDamage(damage);
                if (collider.GetNode().Tag() == PIECE_TAG)
                    PushPiece(collider, power, hit.point, radius, upForce, PIECE_LIFETIME);
                if (ExplosiveBox* crate = collider.GetNode().FindInAncestors<ExplosiveBox>()) crate->Explode();
            }
        }
    }
    // A shot is a damaging ability: a crate it strikes goes off, although the shot stops at the crate's
    // shell before it could reach the fuse volume.
    if (hitNode)
        if (ExplosiveBox* crate = hitNode->FindInAncestors<ExplosiveBox>()) crate->Explode();
    // Comes last because the crate lookup above still needs the node.
    if (hitNode && hitNode->Tag() == DESTRUCTIBLE_TAG) GetScene()->Destroy(hitNode);
}

}  // namespace Kestrune
