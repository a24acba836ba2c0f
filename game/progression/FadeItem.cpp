/*
 * Runs one fade per enabling. Enabling hides the group and restarts the wait, the update adds up
 * game time until the delay has passed, and then a single tween raises the alpha and hands over to
 * the challenge's bar. The canvas group is also the tween's key, which is how disabling or
 * re-enabling finds and kills a running fade.
 */
#include "game/progression/FadeItem.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Kestrune {

void FadeItem::OnEnable() {
    VXBehaviour::OnEnable();
    StopFade();
    if (ash::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
    _waited = 0.f;
    _fading = false;
}

void FadeItem::OnDisable() {
    StopFade();
    if (ash::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
    VXBehaviour::OnDisable();
}

void FadeItem::StopFade() {
    if (ash::CanvasGroup* group = canvasGroup.Get())
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->KillKey(group);
}

void FadeItem::OnUpdate() {
    if (_fading) return;
    _waited += GetScene()->GetTime().Delta();
    if (_waited < startAnimationAfter) return;
    _fading = true;
    // The callback keeps a Ref and looks the row up when it runs, so a row that is gone by then is
    // skipped.
    ash::Ref<Challenge> row = challenge;
    auto filled = [row] {
        if (Challenge* c = row.Get()) c->SetFillBar();
    };
    ash::CanvasGroup* group = canvasGroup.Get();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    // With nothing to animate, the row jumps to its end state and the bar still fills.
    if (!group || !tweens) {
        if (group) group->alpha = 1.f;
        filled();
        return;
    }
    tweens->FloatOf(
              group, *group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 1.f,
              animationDuration)
        .BindLifetime(*this)
        .OnComplete(filled);
}

}  // namespace Kestrune
