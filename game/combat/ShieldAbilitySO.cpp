/*
 * Gives each caster one bubble, remembered in _shields from UseAbility until OnEnterCooldown takes
 * the entry out and destroys the bubble. The bubble is a child of the caster's node, so it follows
 * the body. Invincibility is requested separately with its own duration and is not touched when
 * the bubble goes.
 */
#include "game/combat/ShieldAbilitySO.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHelpers.h"
#include "game/entities/Monster.h"

#include <cmath>

namespace Kestrune {

void ShieldAbilitySO::UseAbility(Monster& caster) const {
    // This reference points into the vector inside PerCaster, so it must not be used after another
    // For or Take.
    ash::Ref<ash::Node>& shield = _shields.For(caster);
    if (shield || !shieldPrefab) return;
    AbilitySteps::PlaySound(caster, _prefabSound);
    ash::Node& body = caster.GetNode();
    ash::Scene& scene = *body.GetScene();
    ash::Node* bubble = scene.Instantiate(shieldPrefab->Root(), &body);
    bubble->SetLocalPosition(shieldPrefab->Root().LocalPosition());
    shield = bubble;
    if (ash::TweenSystem* tweens = scene.GetSystem<ash::TweenSystem>())
        tweens->Scale(*bubble, shieldSize, GROW_TIME).SetEase(ash::Ease::Linear).BindLifetime(*bubble);
    else
        bubble->SetLocalScale(glm::vec3(shieldSize));
    caster.SetInvincible(activeTime, false);
}

void ShieldAbilitySO::OnEnterCooldown(Monster& caster) const {
    // Take drops the entry even when the bubble is already gone.
    if (const auto shield = _shields.Take(caster))
        if (ash::Node* bubble = shield->Get()) bubble->GetScene()->Destroy(bubble);
}

void ShieldAbilitySO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!shieldPrefab) fault("shieldPrefab", "needs a shield template");
    if (!std::isfinite(shieldSize) || !(shieldSize > 0.f)) fault("shieldSize", "must be more than 0");
}

}  // namespace Kestrune
