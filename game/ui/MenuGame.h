#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIImage.h"
#include "game/core/AMenu.h"
#include "game/core/Game.h"
#include "game/ui/HubSO.h"
#include "game/ui/Hud.h"
#include "game/ui/UIAbilityButton.h"

namespace Kestrune {

class Monster;

/// The in-play screen: the stick, the two ability buttons of the possessed monster, its panel in its colour
/// (with the evolve button), the leave, back, skip and zoom buttons and, on boss levels, the warning panel.
/// The skip button appears 10 s into the screen, with a pop. The ability buttons show only while a monster
/// is possessed (the ghost has no ability of its own). The screen's own settings button stands in for the
/// publisher's corner one while it is shown.
class MenuGame : public AMenu, public IInPlayMenu {
    ASH_COMPONENT(MenuGame)

    static constexpr float SKIP_DELAY = 10.f;
    static constexpr float POP_TIME = 0.15f;
    static constexpr float POP_PUNCH = 0.25f;

    bool hideJoystick = false;
    ash::Ref<ash::Button> bBack;
    ash::Ref<ash::Button> bSkip;
    ash::Ref<ash::Joystick> joystick;
    ash::Ref<ash::Node> monsterWarningPanel;
    ash::Ref<Hud> monsterHUD;
    ash::Ref<ash::Button> bExit;
    ash::Ref<ash::UIImage> hubColorR;
    ash::Ref<ash::UIImage> hubColorL;
    ash::Ref<ash::UIImage> evolvedMonsterImage;
    ash::Ref<UIAbilityButton> primaryAbilityButton;
    ash::Ref<UIAbilityButton> secondaryAbilityButton;
    ash::Ref<ash::Button> bZoomPlus;
    ash::Ref<ash::Button> bZoomMinus;
    ash::Ref<ash::Button> bSetting;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, hideJoystick);
        ASH_FIELD(f, bBack);
        ASH_FIELD(f, bSkip);
        ASH_FIELD(f, joystick);
        ASH_FIELD(f, monsterWarningPanel);
        ASH_FIELD(f, monsterHUD);
        ASH_FIELD(f, bExit);
        ASH_FIELD(f, hubColorR);
        ASH_FIELD(f, hubColorL);
        ASH_FIELD(f, evolvedMonsterImage);
        ASH_FIELD(f, primaryAbilityButton);
        ASH_FIELD(f, secondaryAbilityButton);
        ASH_FIELD(f, bZoomPlus);
        ASH_FIELD(f, bZoomMinus);
        ASH_FIELD(f, bSetting);
    }

    void ShowSkipButton();
    void ScaleUp(ash::Node& rect, float scale);
    void ShowMonsterHud();
    void HideMonsterHud();
    /// Colours the panel, sets the button icons and binds the buttons to `monster`'s slots.
    void SetHub(const HubSO* hub, Monster& monster);
    /// Follows the player's ghost of the level being played: its possessions bind the panel.
    void Reset();
    void ResetMonsterPanel() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisplay() override;
    void OnHide() override;

private:
    void OnStateChanged(Game::States state);
    void Bind(ash::Ref<ash::Button>& button, void (MenuGame::*handler)());
    void Back();
    void Skip();
    void Exit();
    void Evolve();
    void ZoomPlus();
    void ZoomMinus();
    void OpenSettings();
    void ShowAbilityButtons(bool shown);
    void ShowCornerSettings(bool shown);

    int _skipWait = 0;
};

}  // namespace Kestrune
