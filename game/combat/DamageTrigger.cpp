/*
 * Hurts what enters the volume and plays its effect. Enabling the volume settles which entity is
 * spared, and each entry then goes through DamageThrough before an effect is chosen.
 */
#include "game/combat/DamageTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/combat/DamageRoute.h"
#include "game/core/Game.h"
#include "game/entities/Monster.h"
#include "game/entities/VfxManager.h"

#include <glm/gtc/quaternion.hpp>

namespace Kestrune {
namespace {

VfxManager* Effects(const VXBehaviour& from) {
    Game* game = from.GAME().Get();
    return game ? game->vfxManager.Get() : nullptr;
}

}  // namespace

// Looked up again at each enable, so a change to ignoreSelf or to the node's parent counts only
// from the next one.
void DamageTrigger::OnEnable() { _ignored = ignoreSelf ? DamageableInParents(GetNode()) : nullptr; }

void DamageTrigger::OnTriggerEnter(ash::Collider& other) {
    const ash::Node* contact = fxOnContact ? &fxOnContact->Root() : nullptr;
    // DamageThrough comes first in the condition because it deals the damage: behind the effect
    // checks, a volume without an effect would hurt nobody.
    if (DamageThrough(other.GetNode(), damage, _ignored.Get()) && contact && !isGroundFx)
        if (VfxManager* effects = Effects(*this))
            effects->PlayVfx(contact, other.ClosestPoint(GetNode().Position()), glm::quat(1.f, 0.f, 0.f, 0.f), fxSize);
    // Needs no successful hit: scenery or the spared owner entering also sets off the ground
    // effect.
    if (contact && isGroundFx && other.GetNode().Tag() != PIECE_TAG) {
        const Monster* owner = GetNode().FindInAncestors<Monster>(true);
        if (!owner) {
            // A ground effect is placed at its monster; on anything else it is an authoring mistake.
            ASH_LOG_WARN("combat", "{}: a ground-effect damage volume is not on a monster", GetNode().Name());
            return;
        }
        const ash::Node& body = owner->GetNode();
        if (VfxManager* effects = Effects(*this))
            effects->PlayVfx(contact, body.TransformPoint(offset), glm::quat(glm::radians(fxRotation)), fxSize);
    }
}

}  // namespace Kestrune
