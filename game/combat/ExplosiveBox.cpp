/*
 * Blows a crate up once and passes the blast on. A tagged touch, or a neighbour's delayed call,
 * leads to Explode, which plays the effects, walks the colliders in range and then switches the
 * crate off. The exploded flag ties these paths together.
 */
#include "game/combat/ExplosiveBox.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/entities/EntitySounds.h"
#include "game/combat/DamageRoute.h"
#include "game/core/Cam.h"
#include "game/core/Game.h"
#include "game/entities/IDamageable.h"
#include "game/entities/VfxManager.h"

#include <array>

namespace Kestrune {

void ExplosiveBox::OnTriggerEnter(ash::Collider& other) {
    if (other.GetNode().Tag() == DAMAGING_ABILITY_TAG) Explode();
}

void ExplosiveBox::Explode() {
    if (_hasExploded) return;
    // Set before anything else, so that when several colliders or blasts have scheduled this
    // crate, only the first call does any work.
    _hasExploded = true;
    ash::Node& self = GetNode();
    const glm::vec3 centre = self.Position();
    const glm::vec3 fxAt = fxPos ? fxPos->Position() : centre;
    if (Game* game = GAME().Get())
        if (VfxManager* effects = game->vfxManager.Get())
            effects->GetNPlayVfx("Explosion", fxAt, glm::quat(1.f, 0.f, 0.f, 0.f), 5.f);
    if (Cam* cam = CAM().Get()) cam->CamShake(2.5f, 0.25f);
    PlayEntitySound(*this, "ExplosionTNT", 1.f, 0.8f, 1.2f);

    if (ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene())) {
        std::array<ash::Collider*, MAX_BLAST_COLLIDERS> inRange{};
        // One blast handles at most 64 colliders, and damage does not fall off with distance.
        const int count = world->OverlapSphereInto(centre, radius, inRange.data(), MAX_BLAST_COLLIDERS);
        for (int i = 0; i < count; ++i) {
            ash::Collider& collider = *inRange[size_t(i)];
            // The crate's own colliders lie inside its blast too and must not be pushed or hurt.
            if (collider.GetNode().IsChildOf(self) || &collider.GetNode() == &self) continue;
            if (collider.GetNode().Tag() == PIECE_TAG && collider.AttachedBody())
                PushPiece(collider, power, centre, radius, upForce, PIECE_LIFETIME);
            if (IDamageable* target = DamageableInParents(collider.GetNode())) target->TakeDamage(damage);
            // Crates caught in the blast go off too, a moment later, so chains ripple outwards.
            if (ExplosiveBox* neighbour = collider.GetNode().FindInAncestors<ExplosiveBox>();
                neighbour && !neighbour->HasExploded())
                neighbour->CallLater("Explode", CHAIN_DELAY);
        }
    }
    self.SetActive(false);
}

}  // namespace Kestrune
