#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace ash {
class Scene;
}

namespace Kestrune::GameUtils {

/// The settings panel's widgets, made in code: a dark backdrop, a card with the title, the close button,
/// the three switches, the language and privacy buttons and the version line, plus the corner button that
/// opens the panel. Every label is translated (I18nElement); the panel starts hidden.
struct SettingsPanelView {
    ash::Ref<ash::Canvas> canvas;
    ash::Ref<ash::Node> content;
    ash::Ref<ash::Button> bClose;
    ash::Ref<ash::Button> bCloseBlackBG;
    ash::Ref<ash::Button> bDataPrivacy;
    ash::Ref<ash::Button> bSoundEffect;
    ash::Ref<ash::Button> bSoundMusic;
    ash::Ref<ash::Button> bVibration;
    ash::Ref<ash::Node> panelBts;
    ash::Ref<ash::Button> bLang;
    ash::Ref<ash::UIText> tLang;
    ash::Ref<ash::UIImage> iLang;
    ash::Ref<ash::UIText> tVersion;
    ash::Ref<ash::Button> bVersion;
    /// The corner button that opens the panel.
    ash::Ref<ash::Button> bOpen;

    void Build(ash::Scene& scene, ash::Node* parent);
    /// The "On"/"Off" line inside a switch button.
    static ash::UIText* StateLabel(const ash::Button& button);
};

}  // namespace Kestrune::GameUtils
