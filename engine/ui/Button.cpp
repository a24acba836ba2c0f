/*
 * Turns pointer presses into clicks and shows the button's state through tint and scale. A press
 * sets the pressed flag and may start the punch timer; a release clears the flag, then calls Click
 * only if it ended over the button. OnUpdate reapplies the tint and advances the punch.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace ash {

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetNode().GetComponent<Graphic>();
    // The punch multiplies this stored scale, not the current one, so repeated presses don't
    // compound.
    _baseScale = GetNode().LocalScale();
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->tint = !interactable ? disabledTint : _pressed ? pressedTint : normalTint;
}

void Button::Click() {
    if (!Interactable()) return;
    onClick.Raise();
}

void Button::OnPointerDown(glm::vec2) {
    _pressed = true;
    if (pressedScale != 1.f) {
        _punch = punchTime;
        GetNode().SetLocalScale(_baseScale * pressedScale);
    }
    ApplyTint();
}

void Button::OnPointerUp(glm::vec2, bool stillOver) {
    _pressed = false;
    ApplyTint();
    if (stillOver) Click();
}

void Button::OnUpdate() {
    // The tint follows `interactable` even when code flips it between frames.
    ApplyTint();
    if (_punch > 0.f) {
        _punch = std::max(0.f, _punch - GetTime().UnscaledDelta());
        const float t = punchTime > 0.f ? 1.f - _punch / punchTime : 1.f;
        const float s = pressedScale + (1.f - pressedScale) * t;
        GetNode().SetLocalScale(_baseScale * (_pressed ? pressedScale : s));
    }
}

void Button::OnDisable() {
    _pressed = false;
    if (_punch > 0.f) GetNode().SetLocalScale(_baseScale);
    _punch = 0.f;
}

}  // namespace ash
