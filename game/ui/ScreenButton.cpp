/*
 * Checks the configured screen name at start and connects the button to it. An unknown name is
 * logged once and leaves the button without a handler.
 */
#include "game/ui/ScreenButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ui/ProgressionScreens.h"

namespace Kestrune {

void ScreenButton::OnStart() {
    if (!IsProgressionScreen(screen)) {
        ASH_LOG_ERROR("ui", "{}: screen: '{}' is none of achievements, skins, rank", GetNode().Name(), screen);
        return;
    }
    if (ash::Button* b = button.Get())
        b->onClick.Subscribe(this, [this] { OpenProgressionScreen(*GetScene(), screen); });
}

}  // namespace Kestrune
