/*
 * Plays the opening of a chest and the pop-up of its reward. ShowReward fills in picture and
 * title, shrinks the container to nothing, triggers the lid and, after a delay, scales the
 * container up. The delayed steps hold a Ref and look the node up again, since it may be gone by
 * then.
 */
#include "game/progression/Chest.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Kestrune {

void Chest::OnCreate() {
    VXBehaviour::OnCreate();
    _anim = GetNode().FindInSubtree<ash::Animator>(true);
    if (_anim == nullptr) ASH_LOG_WARN("game", "chest '{}' has no animator: it opens without moving", GetNode().Name());
    if (ash::Node* container = _rewardContainer.Get()) container->SetActive(false);
}

void Chest::ShowReward(std::shared_ptr<const ash::Sprite> icon, const std::string& title) {
    if (ash::UIImage* image = _image.Get()) {
        image->SetSprite(icon);
        // A reward without a picture shows its title alone rather than a blank square.
        image->SetEnabled(icon != nullptr);
    }
    if (ash::UIText* text = _text.Get()) text->text = title;
    ash::Node* container = _rewardContainer.Get();
    if (container) {
        container->SetActive(true);
        // The container is active but has no size, so it stays unseen until the delay is over.
        container->SetLocalScale(glm::vec3(0.f));
    }
    Open();
    if (!container) return;
    ash::Ref<ash::Node> pop = container;
    InvokeCallback(REWARD_DELAY, [pop] {
        ash::Node* node = pop.Get();
        ash::TweenSystem* tweens = node ? node->GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
        if (!tweens) {
            // With no tweens the reward still appears, at full size at once.
            if (node) node->SetLocalScale(glm::vec3(1.f));
            return;
        }
        // Grows from 0 to 1.2 in 0.25 seconds, then settles to 1 in 0.1. The second tween waits
        // for the first because both drive the same scale.
        tweens->Scale(*node, POP_SCALE, POP_TIME).SetEase(ash::Ease::Linear).BindLifetime(*node).OnComplete([pop] {
            if (ash::Node* n = pop.Get())
                if (ash::TweenSystem* t = n->GetScene()->GetSystem<ash::TweenSystem>())
                    t->Scale(*n, 1.f, SETTLE_TIME).SetEase(ash::Ease::Linear).BindLifetime(*n);
        });
    });
}

void Chest::Open() {
    // Set even without an animator, because ChestManager relies on it to refuse a second opening.
    _open = true;
    if (ash::Animator* anim = _anim.Get()) anim->SetTrigger(OPEN_TRIGGER);
}

}  // namespace Kestrune
