#include "game/progression/UI_ChestButton.h"

#include "engine/core/Log.h"

namespace Kestrune {

void UI_ChestButton::OnCreate() {
    VXBehaviour::OnCreate();
    _button = GetNode().FindInSubtree<ash::Button>(true);
    if (ash::Button* button = _button.Get())
        button->onClick.Subscribe(this, [this] {
            if (_enabled) OnClick.Raise();
        });
    else
        ASH_LOG_ERROR("game", "chest button '{}' has no button: its chest cannot be opened", GetNode().Name());
}

void UI_ChestButton::ShowVideoIcon(bool show) {
    if (ash::Node* icon = _videoImage.Get()) icon->SetActive(show);
}

void UI_ChestButton::Enable(bool enable) {
    _enabled = enable;
    if (GetNode().ChildCount() > 0) GetNode().Child(0)->SetActive(enable);
    // An opened chest's button must not open it a second time, whatever still lies under the pointer.
    if (ash::Button* button = _button.Get()) button->interactable = enable;
}

}  // namespace Kestrune
