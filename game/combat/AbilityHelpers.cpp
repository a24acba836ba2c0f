/*
 * Shared steps for ability code, each resolving what it needs from the caster at call time. Absent
 * pieces are tolerated: an empty sound name is skipped, a missing game gives no container, and a
 * missing animator means no trigger.
 */
#include "game/combat/AbilityHelpers.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "game/entities/AnimationTrigger.h"
#include "game/core/Game.h"
#include "game/entities/EntitySounds.h"
#include "game/entities/Monster.h"

namespace Kestrune::AbilitySteps {

void PlaySound(const Monster& caster, const std::string& sound) {
    if (!sound.empty()) PlayEntitySound(caster, sound, 1.f, 0.9f, 1.1f);
}

ash::Node* LevelContainer(const Monster& caster) {
    Game* game = caster.GAME().Get();
    return game ? game->trash.Get() : nullptr;
}

// The result tells the caller whether a trigger was actually handed to an animator.
bool SetTrigger(Monster& caster, const std::string& trigger) {
    ash::Animator* animator = caster.monsterAnimator.Get();
    if (!animator || trigger.empty()) return false;
    animator->SetTrigger(trigger);
    return true;
}

void OnKeyFrame(Monster& caster, std::function<void()> listener) {
    ash::Animator* animator = caster.monsterAnimator.Get();
    AnimationTrigger* relay = animator ? animator->GetNode().GetComponent<AnimationTrigger>() : nullptr;
    if (!relay) {
        // With no relay there is no key frame to wait for, so the listener runs at once, before
        // this function returns; callers must be ready for both timings.
        listener();
        return;
    }
    // Only the latest request fires at the key frames: an earlier pending one is dropped.
    relay->animationKeyTrigger().Clear();
    relay->animationKeyTrigger().Subscribe(std::move(listener));
}

}  // namespace Kestrune::AbilitySteps
