/*
 * Links the in-play screen to the game, the player's ghost and the publisher's services. A change
 * to Playing leads to Reset, which listens to the current ghost; a possession then runs SetHub and
 * ShowMonsterHud, and an exit runs HideMonsterHud. Button presses go the other way, to the ghost,
 * the camera, the settings or the game, with back and skip passing through adverts. Showing the
 * screen also starts the skip button's wait and swaps the publisher's corner settings button out
 * until the screen hides. Managers are looked up at each use, and a missing one turns its step
 * into nothing or a plain fallback.
 */
#include "game/ui/MenuGame.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/AbilityHolder.h"
#include "game/core/Cam.h"
#include "game/core/Player.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/MenuSounds.h"

#include <vector>

namespace Kestrune {
namespace {

GameUtils::SettingManager* Settings(const VXBehaviour& from) {
    GameUtils::VXManager* vx = from.VXMANAGER().Get();
    return vx ? vx->settingManager().Get() : nullptr;
}

GameUtils::AdsManager* Ads(const VXBehaviour& from) {
    GameUtils::VXManager* vx = from.VXMANAGER().Get();
    return vx ? vx->adsManager().Get() : nullptr;
}

// Returns the ghost held by the player at the time of the call, or null without a player. Callers
// don't store it, so a later press reaches whichever ghost is current then.
PlayerGhost* Ghost(const VXBehaviour& from) {
    Player* player = from.PLAYER().Get();
    return player ? player->playerGhost() : nullptr;
}

/// Whether the level being played holds a boss (a component of that name below the level).
bool LevelHasBoss(const VXBehaviour& from) {
    Game* game = from.GAME().Get();
    return game && game->IsBossMap();
}

}  // namespace

void MenuGame::OnCreate() {
    AMenu::OnCreate();
    // No monster is possessed yet. This comes before the game check, so the buttons start hidden
    // even when there is no game.
    ShowAbilityButtons(false);
    Game* game = GAME().Get();
    if (!game) return;
    game->onStateChanged().Subscribe(this, &MenuGame::OnStateChanged);
    // The menu comes alive when it is first shown, which is when play starts: the change to Playing that
    // would have followed the ghost has already been announced.
    if (game->state() == Game::States::Playing) Reset();
}

void MenuGame::OnStateChanged(Game::States state) {
    if (state == Game::States::Playing) Reset();
}

// Ties a button's click to a member function with this menu as the subscriber. An unassigned
// button is skipped, so a layout may leave some out.
void MenuGame::Bind(ash::Ref<ash::Button>& button, void (MenuGame::*handler)()) {
    if (ash::Button* b = button.Get()) b->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
}

void MenuGame::OnStart() {
    // Only the images under the stick's first child are disabled. The nodes and the stick
    // component stay as they were.
    if (hideJoystick)
        if (ash::Joystick* stick = joystick.Get(); stick && stick->GetNode().ChildCount() > 0) {
            std::vector<ash::UIImage*> images;
            stick->GetNode().Child(0)->FindAllInSubtree(images, true);
            for (ash::UIImage* image : images) image->SetEnabled(false);
        }
    Bind(bBack, &MenuGame::Back);
    Bind(bSkip, &MenuGame::Skip);
    Bind(bExit, &MenuGame::Exit);
    Bind(bZoomPlus, &MenuGame::ZoomPlus);
    Bind(bZoomMinus, &MenuGame::ZoomMinus);
    Bind(bSetting, &MenuGame::OpenSettings);
    // The evolve button belongs to the Hud and not to this menu, so it is reached through the
    // panel and bound by hand.
    if (Hud* hud = monsterHUD.Get())
        if (ash::Button* evolve = hud->evolveButton.Get())
            evolve->onClick.Subscribe(this, [this] { Evolve(); });
}

void MenuGame::OnEnable() {
    // The button must be hidden before the wait starts, or one left visible by an earlier showing
    // would be there from the first second.
    if (ash::Button* skip = bSkip.Get()) skip->GetNode().SetActive(false);
    ShowSkipButton();
}

void MenuGame::OnDisplay() {
    // Set in both directions, so a boss level's warning doesn't stay up when the next level has no
    // boss.
    if (ash::Node* panel = monsterWarningPanel.Get()) panel->SetActive(LevelHasBoss(*this));
    ShowCornerSettings(false);
}

void MenuGame::OnHide() { ShowCornerSettings(true); }

void MenuGame::ShowCornerSettings(bool shown) {
    // Two settings buttons side by side would be one too many.
    const GameUtils::SettingManager* settings = Settings(*this);
    // Without a settings button of its own this screen leaves the corner one alone, so the player
    // keeps a way into the settings.
    if (!settings || !bSetting) return;
    if (ash::Button* corner = settings->View().bOpen.Get()) corner->GetNode().SetActive(shown);
}

void MenuGame::OpenSettings() {
    PlayClick(*this);
    if (GameUtils::SettingManager* settings = Settings(*this)) settings->Show();
}

void MenuGame::ShowSkipButton() {
    // A wait started by an earlier showing that was cut short by a hide never fires (the menu's routines
    // die with its deactivation); the counter guards against two waits of one showing.
    const int wait = ++_skipWait;
    InvokeCallback(SKIP_DELAY, [this, wait] {
        ash::Button* skip = bSkip.Get();
        if (wait != _skipWait || !skip) return;
        ash::Node& node = skip->GetNode();
        node.SetActive(true);
        node.SetLocalScale(glm::vec3(0.f));
        ScaleUp(node, 1.f);
    });
}

// Grows the node from its present scale to `scale` over 0.15 s, then adds a punch of 0.25. Callers
// set the scale to zero first to get a full pop. With no tween system the final scale is set at
// once, so the node can't be left at zero.
void MenuGame::ScaleUp(ash::Node& rect, float scale) {
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!tweens) {
        rect.SetLocalScale(glm::vec3(scale));
        return;
    }
    // The completion callback runs later, so it holds a Ref and checks it instead of keeping the
    // bare reference.
    ash::Ref<ash::Node> node = &rect;
    tweens->Scale(rect, scale, POP_TIME).SetEase(ash::Ease::Linear).BindLifetime(rect).OnComplete([node] {
        if (ash::Node* n = node.Get())
            if (ash::TweenSystem* t = n->GetScene()->GetSystem<ash::TweenSystem>())
                t->PunchScale(*n, glm::vec3(POP_PUNCH), POP_TIME, 1, 1.f).BindLifetime(*n);
    });
}

void MenuGame::Reset() {
    PlayerGhost* ghost = Ghost(*this);
    if (!ghost) return;
    ghost->onMonsterPossessed().Subscribe(this, [this](Monster* monster) {
        if (!monster) return;
        // The panel gets its colours, icons and slots before it rolls in, so the previous
        // monster's look isn't shown on the way.
        SetHub(monster->hub.Get(), *monster);
        ShowMonsterHud();
    });
    ghost->onMonsterExited().Subscribe(this, [this](Monster*) { HideMonsterHud(); });
}

void MenuGame::ResetMonsterPanel() {
    // ResetHUD parks the panel without the roll that HideMonsterHud plays.
    if (Hud* hud = monsterHUD.Get()) hud->ResetHUD();
    ShowAbilityButtons(false);
}

void MenuGame::ShowMonsterHud() {
    if (Hud* hud = monsterHUD.Get()) hud->ShowHUD();
    ShowAbilityButtons(true);
}

void MenuGame::HideMonsterHud() {
    if (Hud* hud = monsterHUD.Get()) hud->HideHUD();
    ShowAbilityButtons(false);
}

void MenuGame::ShowAbilityButtons(bool shown) {
    for (const ash::Ref<UIAbilityButton>& ref : {primaryAbilityButton, secondaryAbilityButton}) {
        UIAbilityButton* button = ref.Get();
        if (!button) continue;
        ash::Node& node = button->GetNode();
        // A button already in the wanted state is left alone, so a repeated call doesn't restart
        // its pop.
        if (node.ActiveSelf() == shown) continue;
        node.SetActive(shown);
        // They pop in, so that the player sees the new powers arrive.
        if (shown && GetNode().ActiveInHierarchy()) {
            node.SetLocalScale(glm::vec3(0.f));
            ScaleUp(node, 1.f);
        }
    }
}

void MenuGame::SetHub(const HubSO* hub, Monster& monster) {
    // Without a hub the colours and icons keep their last values. The ability slots are still
    // bound below, and the evolve button is hidden.
    if (hub) {
        for (const ash::Ref<ash::UIImage>& side : {hubColorR, hubColorL})
            if (ash::UIImage* image = side.Get()) image->color = hub->hubColor;
        if (UIAbilityButton* button = primaryAbilityButton.Get()) button->SetIcon(hub->primaryAbilityIcon.asset);
        if (UIAbilityButton* button = secondaryAbilityButton.Get()) button->SetIcon(hub->secondaryAbilityIcon.asset);
        if (hub->evolvedMonsterIcon)
            if (ash::UIImage* image = evolvedMonsterImage.Get()) image->SetSprite(hub->evolvedMonsterIcon.asset);
    }
    if (UIAbilityButton* button = primaryAbilityButton.Get()) button->SetAbilityHolder(SlotOf(monster.primaryAbility));
    if (UIAbilityButton* button = secondaryAbilityButton.Get()) button->SetAbilityHolder(SlotOf(monster.secondAbility));
    if (Hud* hud = monsterHUD.Get()) hud->ShowEvolution(hub && hub->evolvedMonsterIcon);
}

void MenuGame::Back() {
    // The advert may end after this call has returned, so the callback holds a Ref to the game and
    // checks it. With no adverts manager the same step runs at once.
    ash::Ref<Game> target = GAME();
    auto home = [target] {
        if (Game* game = target.Get()) game->SetState(Game::States::Home);
    };
    if (GameUtils::AdsManager* ads = Ads(*this)) ads->ShowInterstitial(home);
    else home();
}

void MenuGame::Skip() {
    ash::Ref<Game> target = GAME();
    // The level is won only when the advert reports success. With no adverts manager the press
    // does nothing, unlike Back.
    if (GameUtils::AdsManager* ads = Ads(*this))
        ads->ShowRewarded([target](bool success) {
            if (Game* game = target.Get(); success && game) game->Win();
        });
}

void MenuGame::Exit() {
    if (PlayerGhost* ghost = Ghost(*this)) ghost->ExitMonster();
}

void MenuGame::Evolve() {
    if (PlayerGhost* ghost = Ghost(*this)) ghost->RequestEvolve();
}

void MenuGame::ZoomPlus() {
    if (Cam* cam = CAM().Get()) cam->ZoomPlus();
}

void MenuGame::ZoomMinus() {
    if (Cam* cam = CAM().Get()) cam->ZoomMinus();
}

}  // namespace Kestrune
