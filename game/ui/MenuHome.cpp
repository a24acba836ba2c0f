#include "game/ui/MenuHome.h"

#include "game/core/DataManager.h"
#include "game/progression/ChestManager.h"
#include "game/progression/MonsterManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/ServiceManagers.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/AdSteps.h"
#include "game/ui/MenuSounds.h"
#include "game/ui/MenuMonster.h"

namespace Kestrune {
namespace {

void Show(const ash::Ref<ash::Button>& button, bool shown) {
    if (ash::Button* b = button.Get()) b->GetNode().SetActive(shown);
}

}  // namespace

void MenuHome::OnCreate() {
    AMenu::OnCreate();
    if (ash::Button* b = bPlay.Get()) b->onClick.Subscribe(this, [this] { Play(); });
    if (ash::Button* b = bSetting.Get()) b->onClick.Subscribe(this, [this] { OpenSettings(); });
    if (ash::Button* b = bMonsterMenu.Get()) b->onClick.Subscribe(this, [this] { OpenMonsterMenu(); });
    if (Game* game = GAME().Get()) {
        game->onStateChanged().Subscribe(this, &MenuHome::Game_onStateChanged);
        if (auto* monsters = dynamic_cast<MenuMonster*>(game->menuMonster.Get()))
            monsters->OnClose().Subscribe(this, [this] { UpdateMonsterIcon(); });
    }
}

void MenuHome::Game_onStateChanged(Game::States state) {
    if (state != Game::States::Win || _showXP) return;
    if (Game* game = GAME().Get())
        if (auto* win = dynamic_cast<IWinMenu*>(game->menuWin.Get())) win->ShowPrevision();
}

void MenuHome::OnDisplay() {
    UpdateMonsterIcon();
    UpdateLevelText();
    ShowCornerSettings(false);
}

void MenuHome::OnHide() { ShowCornerSettings(true); }

void MenuHome::UpdateMonsterIcon() {
    ash::UIImage* image = iMonster.Get();
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    if (!image || !roster) return;
    image->SetSprite(roster->GetMonsterIcon(roster->SelectedId()));
    // A monster without a picture shows an empty card rather than a white block.
    image->SetEnabled(image->sprite.asset != nullptr);
}

void MenuHome::OnUpdate() {
    // The language can change under the open screen (the settings panel opens over it).
    UpdateLevelText();
}

void MenuHome::UpdateLevelText() {
    ash::UIText* text = tLevel.Get();
    const DataManager* data = DATAMANAGER().Get();
    const Game* game = GAME().Get();
    GameUtils::VXManager* root = VXMANAGER().Get();
    const GameUtils::I18nManager* i18n = root ? root->i18nManager().Get() : nullptr;
    if (!text || !data) return;
    const int level = data->GetLevel();
    // The level behind this screen is built after it is shown: the boss flag is read again every frame.
    const bool boss = game && game->IsBossMap();
    const std::string language = i18n ? i18n->GetLanguage() : "";
    if (level == _shownLevel && boss == _shownBoss && language == _shownLanguage) return;
    _shownLevel = level;
    _shownBoss = boss;
    _shownLanguage = language;
    const std::string key = boss ? "Boss level" : "Level";
    text->text = (i18n ? i18n->GetString(key) : key) + " " + std::to_string(level);
}

void MenuHome::OnAfterUpdate() {
    GameUtils::VXManager* root = VXMANAGER().Get();
    if (!root) return;
    const GameUtils::AdsManager* ads = root->adsManager().Get();
    if (ads && ads->IsInterstitialOrRewardedVisible()) return;
    if (GameUtils::NoInternetManager* connection = root->noInternetManager().Get()) connection->CheckInternet();
}

void MenuHome::Play() {
    PlayClick(*this);
    // A chest room that is due takes the press: play goes on when the player leaves the room.
    if (ChestManager* room = ChestManager::Instance(*this).Get(); room && room->IsRoomDue()) {
        room->ShowChest();
        return;
    }
    ash::Ref<Game> target = GAME();
    AfterInterstitial(*this, [target] {
        // The player may have left home while the advert ran (a back key, a second press).
        if (Game* game = target.Get(); game && game->state() == Game::States::Home)
            game->SetState(Game::States::Playing);
    });
}

void MenuHome::OpenSettings() {
    PlayClick(*this);
    GameUtils::VXManager* root = VXMANAGER().Get();
    if (GameUtils::SettingManager* settings = root ? root->settingManager().Get() : nullptr) settings->Show();
}

void MenuHome::OpenMonsterMenu() {
    PlayClick(*this);
    if (Game* game = GAME().Get())
        if (AMenu* monsters = game->menuMonster.Get()) monsters->Display();
}

void MenuHome::ShowCornerSettings(bool shown) {
    // This screen has its own settings button; the publisher's corner one would be a second one beside it.
    GameUtils::VXManager* root = VXMANAGER().Get();
    const GameUtils::SettingManager* settings = root ? root->settingManager().Get() : nullptr;
    if (!settings || !bSetting) return;
    if (ash::Button* corner = settings->View().bOpen.Get()) corner->GetNode().SetActive(shown);
}

void MenuHome::DisplayBonusMenu() {
    if (AMenu* offer = bonusMenu.Get()) offer->Display();
    else ShowMainButtons();
}

void MenuHome::HideMainButtons() {
    Show(bPlay, false);
    Show(bMonsterMenu, false);
}

void MenuHome::ShowPlayButton() { Show(bPlay, true); }

void MenuHome::ShowMainButtons() {
    Show(bPlay, true);
    // On the first level there is one monster only: nothing to choose yet.
    const DataManager* data = DATAMANAGER().Get();
    Show(bMonsterMenu, data && data->GetLevel() > 1);
}

}  // namespace Kestrune
