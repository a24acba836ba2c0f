#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/AMenu.h"
#include "game/core/Game.h"

#include <string>

namespace Kestrune {

/// The home screen, over the level built for the next play: the play button (through an interstitial), the
/// settings button, the picture of the selected monster and the door to the monster menu. The bonus offer
/// shown with it covers the play and monster-menu buttons while it is open.
class MenuHome : public AMenu, public IHomeMenu {
    ASH_COMPONENT(MenuHome)

    ash::Ref<ash::Button> bPlay;
    ash::Ref<ash::Button> bSetting;
    /// The bonus offer panel, shown by the game with this menu; none leaves the buttons as after the offer.
    ash::Ref<AMenu> bonusMenu;
    ash::Ref<ash::Button> bMonsterMenu;
    ash::Ref<ash::UIImage> iMonster;
    /// "Level 7" (or "Boss level 9") above the arena; optional.
    ash::Ref<ash::UIText> tLevel;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bPlay);
        ASH_FIELD(f, bSetting);
        ASH_FIELD(f, bonusMenu);
        ASH_FIELD(f, bMonsterMenu);
        ASH_FIELD(f, iMonster);
        ASH_FIELD(f, tLevel);
    }

    /// The selected monster's picture (the evolved one once evolved).
    void UpdateMonsterIcon();
    bool ShowXP() const { return _showXP; }
    void SetShowXP(bool value) override { _showXP = value; }

    void DisplayBonusMenu() override;
    void HideMainButtons() override;
    void ShowPlayButton() override;
    void ShowMainButtons() override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;
    void OnDisplay() override;
    void OnHide() override;

private:
    void Game_onStateChanged(Game::States state);
    void Play();
    void OpenSettings();
    void OpenMonsterMenu();
    void ShowCornerSettings(bool shown);
    void UpdateLevelText();

    bool _showXP = false;
    int _shownLevel = -1;
    bool _shownBoss = false;
    std::string _shownLanguage;
};

}  // namespace Kestrune
