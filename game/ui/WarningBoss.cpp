/*
 * Runs the boss banner off its node's activation. OnEnable starts both stripes sliding and
 * schedules StopWarning, which deactivates the node; OnDisable then ends the tweens and restores
 * the stripes, whether the banner timed out or was hidden early.
 */
#include "game/ui/WarningBoss.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Kestrune {

void WarningBoss::OnEnable() {
    ash::RectTransform* up = warningUp.Get();
    ash::RectTransform* down = warningDown.Get();
    if (up) Slide(*up, _upHome, 1.f);
    if (down) Slide(*down, _downHome, -1.f);
    _sliding = true;
    // A showing cut short by a hide takes its pending call with it (routines die with the deactivation).
    InvokeCallback(SHOW_TIME, [this] { StopWarning(); });
}

void WarningBoss::Slide(ash::RectTransform& stripe, glm::vec2& home, float sign) {
    // Saved before the tween check, so OnDisable has a valid place to restore even when nothing
    // slides.
    home = stripe.anchoredPosition;
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!tweens) return;
    const glm::vec3 right = stripe.GetNode().LocalRotation() * glm::vec3(1.f, 0.f, 0.f);
    // An unrotated stripe at x 0 slides to 60 with sign 1 and to -60 with sign -1, at the default
    // distance.
    const glm::vec2 to = home + glm::vec2(right.x, right.y) * (sign * slideDistance);
    ash::RectTransform* rect = &stripe;
    tweens->Value(home, to, SLIDE_TIME, [rect](glm::vec2 v) { rect->anchoredPosition = v; })
        .SetEase(ash::Ease::Linear)
        .SetLoops(-1, ash::LoopType::Yoyo)
        .BindLifetime(stripe);
}

void WarningBoss::OnDisable() {
    // Before a first showing the saved places are still zero and must not be written to the
    // stripes.
    if (!_sliding) return;
    _sliding = false;
    // Back to the authored places, so the next showing slides from there.
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (ash::RectTransform* up = warningUp.Get()) {
        // Killed before the reset, or the tween would overwrite it.
        if (tweens) tweens->KillBound(*up);
        up->anchoredPosition = _upHome;
    }
    if (ash::RectTransform* down = warningDown.Get()) {
        if (tweens) tweens->KillBound(*down);
        down->anchoredPosition = _downHome;
    }
}

void WarningBoss::StopWarning() { GetNode().SetActive(false); }

}  // namespace Kestrune
