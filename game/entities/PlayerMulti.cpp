/*
 * Pops a panel in and out by tweening its scale. Creation records the first child and its authored
 * scale; without a child, showing and hiding do nothing.
 */
#include "game/entities/PlayerMulti.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Kestrune {

void PlayerMulti::OnCreate() {
    VXBehaviour::OnCreate();
    if (GetNode().ChildCount() == 0) return;
    ash::Node* panel = GetNode().Child(0);
    _canvas = panel;
    _startScale = panel->LocalScale();
    panel->SetActive(false);
}

void PlayerMulti::Show(const PlayerMultiInfo& info) {
    ash::Node* panel = _canvas.Get();
    if (!panel) return;
    if (ash::UIImage* flag = _flagImage.Get()) flag->SetSprite(info.flag);
    if (ash::UIText* text = _pseudoText.Get()) text->text = info.pseudo;
    _shown = true;
    panel->SetActive(true);
    panel->SetLocalScale(glm::vec3(0.f));
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!tweens) {
        panel->SetLocalScale(_startScale);
        return;
    }
    // A shrink still running from Hide would switch the panel off when it completes, so it is
    // killed before the pop starts.
    tweens->Kill(*panel);
    tweens->Scale(*panel, _startScale, POP_DURATION);
}

void PlayerMulti::Hide() {
    ash::Node* panel = _canvas.Get();
    if (!panel) return;
    _shown = false;
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    // A panel that is not visible has no shrink to show, so it is switched off directly.
    if (!tweens || !panel->ActiveInHierarchy()) {
        panel->SetActive(false);
        return;
    }
    tweens->Kill(*panel);
    // The callback looks the panel up again through a Ref, as it may be gone when the tween ends.
    ash::Ref<ash::Node> target = panel;
    tweens->Scale(*panel, glm::vec3(0.f), POP_DURATION).OnComplete([target] {
        if (ash::Node* p = target.Get()) p->SetActive(false);
    });
}

}  // namespace Kestrune
