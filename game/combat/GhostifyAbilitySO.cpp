/*
 * Phases a caster out of the world and back. UseAbility switches off its colliders, freezes its
 * body, fades it and changes its layer; OnEnterCooldown reverses those steps. The ability object
 * serves several casters, so the colliders it switched off are remembered per caster between the
 * two calls.
 */
#include "game/combat/GhostifyAbilitySO.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHelpers.h"
#include "game/core/RendererHelper.h"
#include "game/entities/Monster.h"

#include <vector>

namespace Kestrune {

void GhostifyAbilitySO::UseAbility(Monster& caster) const {
    AbilitySteps::PlaySound(caster, _prefabSound);
    DeactivateColliders(caster);
    // With its colliders off, a dynamic body would fall through the floor.
    if (ash::RigidBody* rb = caster.GetNode().GetComponent<ash::RigidBody>()) rb->SetKinematic(true);
    ActivateFade(caster, GHOST_OPACITY, FADE_TIME);
    caster.GetNode().SetLayer(ash::Layers::NameToLayer("Default"));
}

void GhostifyAbilitySO::OnEnterCooldown(Monster& caster) const {
    const auto colliders = _phased.Take(caster);
    // Without a recorded phase there is nothing to undo, so body, opacity and layer stay as they
    // are.
    if (!colliders) return;
    for (const ash::Ref<ash::Collider>& collider : *colliders)
        if (ash::Collider* c = collider.Get()) c->SetEnabled(true);
    // A body that died during the phase has sunk for good: it stays dynamic, greyed and untouchable.
    if (ash::RigidBody* rb = caster.GetNode().GetComponent<ash::RigidBody>()) rb->SetKinematic(false);
    ActivateFade(caster, 1.f, FADE_TIME);
    caster.GetNode().SetLayer(ash::Layers::NameToLayer(Monster::MONSTERS_LAYER));
}

void GhostifyAbilitySO::DeactivateColliders(Monster& caster) const {
    std::vector<ash::Collider*> colliders;
    caster.GetNode().FindAllInSubtree(colliders);
    std::vector<ash::Ref<ash::Collider>>& phased = _phased.For(caster);
    for (ash::Collider* collider : colliders) {
        // Colliders that were already off are not recorded, so the end of the phase does not
        // switch on something another system had disabled.
        if (!collider->IsEnabled()) continue;
        collider->SetEnabled(false);
        phased.emplace_back(collider);
    }
}

void GhostifyAbilitySO::ToFadeMode(ash::MaterialRenderer& renderer) {
    ash::Material& material = renderer.GetMaterial();
    material.SetBlendMode(ash::BlendMode::Transparent);
    // Depth written by a see-through surface would hide whatever is drawn behind it later.
    material.SetDepthWrite(false);
    material.DisableKeyword("_ALPHATEST_ON");
    material.EnableKeyword("_ALPHABLEND_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(TRANSPARENT_QUEUE);
}

void GhostifyAbilitySO::ActivateFade(Monster& caster, float intensity, float duration) {
    ash::TweenSystem* tweens = caster.GetNode().GetScene()->GetSystem<ash::TweenSystem>();
    for (ash::MaterialRenderer* renderer : RendererHelper::Get3DRenderers(caster.GetNode())) {
        ToFadeMode(*renderer);
        if (!tweens) {
            VxRendererExtensions::SetOpacity(*renderer, intensity);
            continue;
        }
        // Held as a Ref because the renderer may be destroyed before the fade ends; the callback
        // then does nothing.
        ash::Ref<ash::Component> owner = dynamic_cast<ash::Component*>(renderer);
        // Starts from the current opacity to avoid a jump: a linear fade from 1 to 0.25 over 0.5 s
        // stands at 0.625 after 0.25 s.
        tweens->Value(VxRendererExtensions::GetOpacity(*renderer), intensity, duration, [owner](float alpha) {
                  if (auto* r = dynamic_cast<ash::MaterialRenderer*>(owner.Get())) VxRendererExtensions::SetOpacity(*r, alpha);
              })
            .SetEase(ash::Ease::Linear)
            .BindLifetime(caster.GetNode());
    }
}

}  // namespace Kestrune
