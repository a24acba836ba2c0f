/*
 * Drives a hand picture with two independent parts: a pulse started once at creation, and a
 * per-frame update that moves the hand to the pointer and fires the click trigger. Visibility is
 * decided once, at creation, from the stored level, and DesActivateFinger can hide the hand later.
 */
#include "game/ui/Finger.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataManager.h"

namespace Kestrune {

void Finger::OnCreate() {
    VXBehaviour::OnCreate();
    if (animateFinger) AnimateFinger();
    FingerStartConfig();
}

void Finger::AnimateFinger() {
    ash::RectTransform* hand = finger.Get();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!hand || !tweens) return;
    ash::Node& node = hand->GetNode();
    // The pulse is added to the authored scale, not multiplied: a hand at scale 1 swings between 1
    // and 1.15, and one at 2 between 2 and 2.15.
    tweens->Scale(node, node.LocalScale() + glm::vec3(PULSE), PULSE_TIME)
        .SetEase(ash::Ease::Linear)
        .SetLoops(-1, ash::LoopType::Yoyo)
        .BindLifetime(node);
}

void Finger::FingerStartConfig() {
    DataManager* data = DATAMANAGER().Get();
    // Without a data manager the level is unknown, and the hand stays hidden unless alwaysShow is
    // set.
    const bool show = alwaysShow || (data && data->GetLevel() == 1);
    if (ash::RectTransform* hand = finger.Get()) hand->GetNode().SetActive(show);
}

void Finger::DesActivateFinger() {
    if (ash::RectTransform* hand = finger.Get()) hand->GetNode().SetActive(false);
}

void Finger::OnUpdate() {
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    ash::RectTransform* hand = finger.Get();
    if (!input || !hand) return;
    const glm::vec2 pointer = input->MousePosition();
    hand->anchoredPosition = glm::vec2(pointer.x + offset.x, pointer.y + offset.y);
    const bool down = input->MouseDown(ash::MouseButton::Left);
    if (animateClick && down && !_wasDown)
        if (ash::Animator* click = clickAnimator.Get()) click->SetTrigger("Click");
    // Kept up to date even with the click animation off, so a held button triggers once, on the
    // frame it goes down.
    _wasDown = down;
}

}  // namespace Kestrune
