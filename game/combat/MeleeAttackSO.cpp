/*
 * Starts the swing animation and opens the caster's damage volume for a short window through two
 * chained callbacks. The hits themselves come from DamageTrigger.
 */
#include "game/combat/MeleeAttackSO.h"

#include "engine/scene/Node.h"
#include "game/combat/AbilityHelpers.h"
#include "game/combat/DamageTrigger.h"
#include "game/entities/Monster.h"

#include <cmath>

namespace Kestrune {

void MeleeAttackSO::UseAbility(Monster& caster) const {
    AbilitySteps::SetTrigger(caster, meleeAttackAnimationTrigger);
    // A swing leaves the volume's node inactive, so the search must find it in that state too.
    // Without a volume, only the animation plays.
    DamageTrigger* volume = caster.GetNode().FindInSubtree<DamageTrigger>(true);
    if (!volume) return;
    ash::Ref<ash::Node> node = &volume->GetNode();
    const float window = hitWindow;
    // Reopening the volume makes everything inside it a fresh entry: one hit per swing.
    caster.InvokeCallback(hitDelay, [&caster, node, window] {
        if (ash::Node* n = node.Get()) n->SetActive(true);
        // The window counts from the opening: with the defaults, the volume opens at 0.15 s and
        // closes at 0.40 s.
        caster.InvokeCallback(window, [node] {
            if (ash::Node* n = node.Get()) n->SetActive(false);
        });
    });
}

void MeleeAttackSO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (meleeAttackAnimationTrigger.empty()) fault("meleeAttackAnimationTrigger", "must name an animation trigger");
    if (!std::isfinite(hitDelay) || hitDelay < 0.f) fault("hitDelay", "must be 0 or more seconds");
    if (!std::isfinite(hitWindow) || !(hitWindow > 0.f)) fault("hitWindow", "must be more than 0 seconds");
}

}  // namespace Kestrune
