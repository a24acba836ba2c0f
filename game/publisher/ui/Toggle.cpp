/*
 * Keeps the state and its check mark in step, with both setters going through
 * SetIsOnWithoutNotify.
 */
#include "game/publisher/ui/Toggle.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace Kestrune::GameUtils {

void Toggle::OnCreate() {
    if (auto* button = GetNode().GetComponent<ash::Button>()) button->onClick.Subscribe(this, [this] { SetIsOn(!_isOn); });
    SetIsOnWithoutNotify(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    if (ash::UIImage* mark = checkmark.Get()) mark->GetNode().SetActive(on);
}

void Toggle::SetIsOn(bool on) {
    // An unchanged value raises no event, so a handler echoing it back cannot loop.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

}  // namespace Kestrune::GameUtils
