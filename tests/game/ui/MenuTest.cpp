/*
 * Plays through the menus of the complete game without a window: home, monster grid, lose screen,
 * settings panel and adverts. The fixture can first play an earlier session to reach a level, then
 * opens the real one on the same data folder with test-driven input and adverts. Tests tap buttons
 * or press keys, which also runs frames, and then read the game state, the saved data and the
 * pictures shown. Tests must assert started first, because a failed start leaves the fixture half
 * set up.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/ai/ButtonTap.h"
#include "game/ai/PlayerBot.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/progression/MonsterManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"
#include "game/ui/FocusGroup.h"
#include "game/ui/MenuHome.h"
#include "game/ui/MenuLose.h"
#include "game/ui/MenuMonster.h"
#include "game/ui/UI_MonsterButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using States = Game::States;
// Fixed step of all frames run here, so a wait in seconds is the same number of frames on every
// machine.
constexpr float kDt = 1.f / 60.f;

// The whole game, headless, with an input system the tests press keys on and a simulated ad service whose
// viewer is the test: ads always fill and stay up until the test closes them.
struct MenuSession {
    explicit MenuSession(int level = 1) {
        if (level > 1) {
            // A returning player: an earlier run reached `level`.
            GameSession earlier{GameSessionOptions{.dataDir = dir.Path()}};
            earlier.Start();
            // The count starts at 1, so level 3 means two calls. The earlier session lives in this
            // block alone and is gone before the next one opens the same folder.
            for (int i = 1; i < level; ++i) earlier.Context().services.dataManager->NextLevel();
            // Progress passes between the two sessions through the data folder, so it has to be
            // written before this one ends.
            earlier.Context().services.dataManager->ForceSave();
        }
        session = std::make_unique<GameSession>(GameSessionOptions{.dataDir = dir.Path()});
        // Added before Start, so the input system is in the scene by the time the game's screens
        // come up.
        input = &session->App().GetScene().AddSystem<ash::Input>();
        started = session->Start();
        if (!started) return;
        sim = vx().GetNode().GetComponent<GameUtils::SimulatedAdService>();
        // With the automatic viewer off, an advert stays up until CloseAd or a press on its close
        // button. A fill rate of 1 makes each request succeed; a test can lower it to have no
        // advert.
        sim->autoViewer = false;
        sim->settings.fillRate = 1.f;
        Seconds(0.5f);
        // From level 2 the bonus offer covers the home screen's own buttons: these tests decline it.
        if (AMenu* offer = home().bonusMenu.Get(); offer && offer->IsDisplayed()) {
            offer->Hide();
            Seconds(0.1f);  // the buttons it gave back are laid out
        }
    }

    ash::Scene& scene() { return session->App().GetScene(); }
    Game& game() { return *session->Context().services.game; }
    GameUtils::VXManager& vx() { return *session->Context().services.vxManager; }
    GameUtils::AdsManager& ads() { return *vx().adsManager(); }
    DataManager& data() { return *session->Context().services.dataManager; }
    MonsterManager& roster() { return *MonsterManager::Instance(session->Context()); }
    MenuHome& home() { return dynamic_cast<MenuHome&>(*game().menuHome); }
    MenuLose& lose() { return dynamic_cast<MenuLose&>(*game().menuLose); }
    MenuMonster& monsters() { return dynamic_cast<MenuMonster&>(*game().menuMonster); }

    void Seconds(float s) { session->RunFrames(int(s / kDt + 0.5f), kDt); }
    // Reports whether the tap reached the button, which is false for a null pointer or a covered
    // button. One frame runs in either case, so the effects of the press can be checked right
    // after.
    bool Tap(ash::Button* button) {
        const bool taken = button && TapButton(scene(), *button);
        session->RunFrames(1, kDt);
        return taken;
    }
    /// Waits for the ads to be loaded and the interval to be over, and arms the interstitials (the first
    /// request of a run never shows one).
    void MakeInterstitialDue() {
        ads().ShowInterstitial();
        Seconds(GameUtils::AdsManager::RELOAD_DELAY + 22.f);
    }
    void CloseAd(bool watchedToEnd) {
        // Both waits go slightly past the limit: either the full length of the video, which earns
        // the reward, or just the time after which it may be closed, which does not.
        Seconds(watchedToEnd ? sim->settings.rewardedSeconds + 0.5f : sim->settings.closeButtonSeconds + 0.2f);
        sim->CloseAd();
        Seconds(0.1f);
    }
    // Needs the grid to have been built by a Display. An unknown id records a failure but does not
    // stop the test, so the first button is returned to keep the reference valid.
    UI_MonsterButton& Cell(int id) {
        for (const ash::Ref<UI_MonsterButton>& b : monsters().Buttons())
            if (b && b->Id() == id) return *b;
        ADD_FAILURE() << "no button for monster " << id;
        return *monsters().Buttons().front();
    }
    // Holds everything down for one frame and lets go for another. Without the release frame, two
    // calls in a row with the same key would look like one long press.
    void Press(std::initializer_list<ash::Key> keys, std::initializer_list<ash::GamepadButton> pads) {
        for (ash::Key k : keys) input->SetKey(k, true);
        for (ash::GamepadButton b : pads) input->SetGamepadButton(b, true);
        session->RunFrames(1, kDt);
        for (ash::Key k : keys) input->SetKey(k, false);
        for (ash::GamepadButton b : pads) input->SetGamepadButton(b, false);
        session->RunFrames(1, kDt);
    }

    // The session is declared after the folder and so is destroyed first. The two bare pointers
    // below it lead into the session and are valid while it exists.
    TempDir dir;
    std::unique_ptr<GameSession> session;
    ash::Input* input = nullptr;
    GameUtils::SimulatedAdService* sim = nullptr;
    bool started = false;
};

// Gives the sprite itself, or null without an image, so tests compare pictures by identity.
const ash::Sprite* Shown(const ash::Ref<ash::UIImage>& image) { return image ? image->sprite.asset.get() : nullptr; }

TEST(MenuHomeTest, PlayGoesThroughTheInterstitialAndWaitsForItToClose) {
    MenuSession s;
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.game().state(), States::Home);
    s.MakeInterstitialDue();
    ASSERT_TRUE(s.ads().IsInterstitial());
    EXPECT_TRUE(s.Tap(s.home().bPlay.Get()));
    EXPECT_TRUE(s.ads().interstitialVisible());
    EXPECT_EQ(s.game().state(), States::Home) << "the level starts once the advert closed";
    EXPECT_FALSE(s.Tap(s.home().bPlay.Get())) << "the advert covers the button";
    // The bot closes it as a player would, once its close button shows.
    EXPECT_FALSE(PlayerBot::PressAdvertClose(s.scene()));
    s.Seconds(s.sim->settings.closeButtonSeconds + 0.2f);
    // The advert could be closed by now but is still up, so it is the closing, not the passing of
    // time, that starts the level.
    EXPECT_EQ(s.game().state(), States::Home);
    EXPECT_TRUE(PlayerBot::PressAdvertClose(s.scene()));
    s.Seconds(0.1f);
    EXPECT_EQ(s.game().state(), States::Playing);
}

// No advert is made due here, so play starts within the frame of the tap. Retry then leads to the
// home screen with the level number unchanged, not straight back into play.
TEST(MenuHomeTest, TheFirstPlayOfARunStartsAtOnceAndRetryRebuildsTheLevel) {
    MenuSession s;
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(s.Tap(s.home().bPlay.Get()));
    EXPECT_EQ(s.game().state(), States::Playing);
    const auto& heard = s.scene().GetSystem<ash::AudioSystem>()->Engine().Recorded();
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const ash::PlayRecord& r) { return r.clip == "Click"; }))
        << "the press clicks";
    EXPECT_FALSE(s.home().IsDisplayed());
    const int level = s.data().GetLevel();
    s.game().SetState(States::Lose);
    s.Seconds(0.1f);
    EXPECT_TRUE(s.Tap(s.lose().bRetry.Get()));
    EXPECT_EQ(s.game().state(), States::Home);
    EXPECT_EQ(s.data().GetLevel(), level);
    EXPECT_TRUE(s.home().IsDisplayed());
}

// The bonus offer's hooks: while it is open the play and monster-menu buttons are hidden; when it closes,
// play comes back everywhere and the monster menu only from level 2 on.
TEST(MenuHomeTest, BonusOfferHidesTheButtonsAndTheMonsterMenuOpensFromLevelTwo) {
    for (int level : {1, 2}) {
        MenuSession s(level);
        ASSERT_TRUE(s.started);
        MenuHome& home = s.home();
        auto shown = [](const ash::Ref<ash::Button>& b) { return b && b->GetNode().ActiveSelf(); };
        EXPECT_TRUE(shown(home.bPlay)) << "level " << level;
        EXPECT_EQ(shown(home.bMonsterMenu), level > 1) << "level " << level;
        home.HideMainButtons();
        EXPECT_FALSE(shown(home.bPlay));
        EXPECT_FALSE(shown(home.bMonsterMenu));
        // Brings back play alone. The monster menu stays hidden even at level 2, where
        // ShowMainButtons would show it too.
        home.ShowPlayButton();
        EXPECT_TRUE(shown(home.bPlay));
        EXPECT_FALSE(shown(home.bMonsterMenu));
        home.ShowMainButtons();
        EXPECT_EQ(shown(home.bMonsterMenu), level > 1) << "level " << level;
    }
}

TEST(MenuHomeTest, ThePlateNamesTheLevelToPlayAndABossLevel) {
    struct Case {
        int level;
        const char* shown;
    };
    // 4 and 5 are neighbours on purpose: the plate has to change its wording between them, not
    // just the number.
    for (const Case& c : {Case{1, "Level 1"}, Case{4, "Level 4"}, Case{5, "Boss level 5"}}) {
        MenuSession s(c.level);
        ASSERT_TRUE(s.started);
        EXPECT_EQ(s.home().tLevel->text, c.shown);
    }
}

TEST(MenuHomeTest, TheHomeSettingsButtonOpensThePanelAndTheCornerOneStepsAside) {
    MenuSession s;
    ASSERT_TRUE(s.started);
    GameUtils::SettingManager& settings = *s.vx().settingManager();
    EXPECT_FALSE(settings.View().bOpen->GetNode().ActiveSelf()) << "one settings button on the home screen";
    EXPECT_TRUE(s.Tap(s.home().bSetting.Get()));
    EXPECT_TRUE(settings.IsShown());
    // The panel covers the screen, so it has to go before the play button can be tapped.
    settings.Hide();
    s.Tap(s.home().bPlay.Get());
    EXPECT_FALSE(settings.View().bOpen->GetNode().ActiveSelf()) << "in play the in-play screen has its own";
    s.game().SetState(States::Lose);
    // No frame has run since the state changed, so the corner button must return within SetState
    // itself.
    EXPECT_TRUE(settings.View().bOpen->GetNode().ActiveSelf()) << "on a result screen the corner button is back";
}

// A component standing in for the win screen: counts the unlock previews the home menu starts.
struct RecordingWin : AMenu, IWinMenu {
    // Takes the place of the win screen both as a menu and as the interface the home menu calls.
    // The other two calls do nothing, so a preview can be counted without any panel being opened.
    ASH_COMPONENT(RecordingWin)
    void ShowPrevision() override { ++previews; }
    void OpenExperiencePanel(float, float) override {}
    void ShowNextBt() override {}
    int previews = 0;
};

TEST(MenuHomeTest, AWinStartsTheUnlockPreviewOnlyWhenNoExperiencePanelWillStartIt) {
    struct Case {
        const char* name;
        bool experienceFull;
        int previews;
    };
    // The preview must be started from one place. With experience left to gain the home menu
    // leaves it alone and the count stays 0; with the bar full it makes the single call itself.
    for (const Case& c : {Case{"experience to gain: the panel starts it", false, 0},
                          Case{"experience full: the home menu starts it", true, 1}}) {
        MenuSession s;
        ASSERT_TRUE(s.started);
        ash::Node* node = s.scene().CreateNode("Win");
        auto* win = node->AddComponent<RecordingWin>();
        s.game().menuWin = win;
        const int id = s.roster().SelectedId();
        // Filled up before play begins, so that Win already finds the selected monster at its
        // maximum.
        if (c.experienceFull) s.roster().GetMonsterData(id)->xp = s.roster().GetMonster(id)->maxXP;
        s.Tap(s.home().bPlay.Get());
        ASSERT_EQ(s.game().state(), States::Playing);
        s.game().Win();
        EXPECT_EQ(win->previews, c.previews) << c.name;
        // The second half of the same rule: the experience panel is wanted exactly when the home
        // menu did not start the preview.
        EXPECT_EQ(s.home().ShowXP(), !c.experienceFull) << c.name;
    }
}

TEST(MenuMonsterTest, BuiltOnceAndRefreshedOnEveryShowing) {
    MenuSession s(3);
    ASSERT_TRUE(s.started);
    MenuMonster& menu = s.monsters();
    EXPECT_FALSE(menu.Initialized());
    menu.Display();
    s.Seconds(0.1f);
    const size_t count = s.roster().Monsters().size();
    ASSERT_EQ(menu.Buttons().size(), count);
    // Keeps the addresses of the first set of buttons, to show later that the second showing
    // reuses them instead of building new ones.
    std::vector<UI_MonsterButton*> first;
    for (const auto& b : menu.Buttons()) first.push_back(b.Get());
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(first[i]->Id(), s.roster().Monsters()[i].id) << "catalogue order";
    EXPECT_TRUE(s.Cell(2).IsLocked());
    EXPECT_FALSE(s.Cell(1).IsLocked()) << "available from the start, whatever its record says";
    EXPECT_EQ(menu.CurrentButton(), &s.Cell(1));

    s.Tap(menu._backButton.Get());
    EXPECT_FALSE(menu.IsDisplayed());
    // The win screen unlocks the next monster, which selects it.
    s.roster().UnlockMonster(2);
    // Monster 2 was unlocked while the menu was closed. The locks, tints and current button can
    // therefore be right only if showing the menu reads the roster again.
    menu.Display();
    s.Seconds(0.1f);
    ASSERT_EQ(menu.Buttons().size(), count) << "no second set of buttons";
    EXPECT_EQ(menu.Buttons()[0].Get(), first[0]);
    EXPECT_FALSE(s.Cell(2).IsLocked());
    EXPECT_EQ(menu.CurrentButton(), &s.Cell(2));
    EXPECT_EQ(s.Cell(2)._selectImage->color, UI_MonsterButton::SELECTED_TINT);
    EXPECT_EQ(s.Cell(1)._selectImage->color, UI_MonsterButton::UNSELECTED_TINT);
    EXPECT_EQ(s.Cell(2)._lockObj->ActiveSelf(), false);
    EXPECT_TRUE(s.Cell(3)._lockObj->ActiveSelf());
    EXPECT_FALSE(s.Cell(3)._unlockEvolutionButton->GetNode().ActiveSelf()) << "a locked monster offers no evolution";
}

TEST(MenuMonsterTest, ALockedButtonIgnoresClicksAndAnAvailableOneIsSelected) {
    MenuSession s;
    ASSERT_TRUE(s.started);
    s.roster().UnlockMonster(2);
    // Unlocking selected monster 2, so the choice is put back to 1; otherwise the later tap on 2
    // would change nothing.
    s.data().SetPlayerMonsterIndex(1);
    s.monsters().Display();
    s.Seconds(0.1f);
    ASSERT_TRUE(s.Cell(3).IsLocked());
    // Whether the tap was taken is left open: what counts is that selection, current button and
    // tint stay as they were.
    s.Tap(s.Cell(3).button());
    EXPECT_EQ(s.roster().SelectedId(), 1);
    EXPECT_EQ(s.monsters().CurrentButton(), &s.Cell(1));
    EXPECT_NE(s.Cell(3)._selectImage->color, UI_MonsterButton::SELECTED_TINT);

    EXPECT_TRUE(s.Tap(s.Cell(2).button()));
    EXPECT_EQ(s.roster().SelectedId(), 2);
    EXPECT_EQ(s.monsters().CurrentButton(), &s.Cell(2));
    EXPECT_EQ(s.Cell(1)._selectImage->color, UI_MonsterButton::UNSELECTED_TINT);
}

TEST(MenuMonsterTest, EvolveByVideoChangesTheMonsterOnlyWhenTheVideoWasWatched) {
    struct Case {
        const char* name;
        bool filled;
        bool watched;
        bool evolves;
    };
    // Evolution needs a video that both appeared and ran to its end. The tap itself is taken in
    // all three cases, so the difference lies in what follows it.
    for (const Case& c : {Case{"no video to show", false, false, false}, Case{"closed early", true, false, false},
                          Case{"watched to the end", true, true, true}}) {
        MenuSession s;
        ASSERT_TRUE(s.started);
        s.roster().UnlockMonster(2);
        s.data().SetPlayerMonsterIndex(1);
        // Set before the reload wait, so that no video can be loaded during it.
        if (!c.filled) s.sim->settings.fillRate = 0.f;
        s.Seconds(GameUtils::AdsManager::RELOAD_DELAY + 1.f);
        s.monsters().Display();
        s.Seconds(0.1f);
        UI_MonsterButton& cell = s.Cell(2);
        ASSERT_TRUE(cell.IsReward());
        EXPECT_TRUE(s.Tap(cell._unlockEvolutionButton.Get())) << c.name;
        // Without a filled advert there is nothing on screen to close.
        if (c.filled) s.CloseAd(c.watched);
        EXPECT_EQ(s.roster().GetMonsterData(2)->level, c.evolves ? 1 : 0) << c.name;
        EXPECT_EQ(cell._unlockEvolutionButton->GetNode().ActiveSelf(), !c.evolves) << c.name;
        // Evolving also selects the monster, so the choice moves from 1 to 2; without the reward,
        // level, offer, selection and picture all keep their old values.
        EXPECT_EQ(s.roster().SelectedId(), c.evolves ? 2 : 1) << c.name;
        const MonsterManager::Monster& entry = *s.roster().GetMonster(2);
        EXPECT_EQ(Shown(cell._monsterImage), (c.evolves ? entry.evolutionIcon : entry.icon).Get()) << c.name;
    }
}

TEST(MenuMonsterTest, ClosingTheMenuRefreshesTheHomePicture) {
    MenuSession s(2);
    ASSERT_TRUE(s.started);
    s.roster().UnlockMonster(2);
    s.data().SetPlayerMonsterIndex(1);
    // The choice was changed directly in the data, not through the menu, so the home picture is
    // refreshed by hand to get a known start.
    s.home().UpdateMonsterIcon();
    EXPECT_EQ(Shown(s.home().iMonster), s.roster().GetMonster(1)->icon.Get());
    EXPECT_TRUE(s.Tap(s.home().bMonsterMenu.Get()));
    ASSERT_TRUE(s.monsters().IsDisplayed());
    s.Tap(s.Cell(2).button());
    // The level goes up after the monster was picked, with the menu still open. The home screen
    // can show the evolved picture only if it looks again when the menu closes.
    s.roster().SetMonsterLevel(2, 1);
    EXPECT_TRUE(s.Tap(s.monsters()._backButton.Get()));
    EXPECT_EQ(Shown(s.home().iMonster), s.roster().GetMonster(2)->evolutionIcon.Get()) << "the evolved picture";
}

// The loop's screens with the keyboard and with a gamepad: confirm plays from home, back closes the monster
// menu, the arrows reach the monster-menu button, and back on the lose screen retries.
TEST(MenuKeysTest, EveryScreenOfTheLoopAnswersTheKeyboardAndTheGamepad) {
    using ash::GamepadButton;
    using ash::Key;
    // One row per device, with the other device's lists left empty; Press takes both kinds, so the
    // same steps serve keyboard and gamepad.
    struct Keys {
        const char* name;
        std::initializer_list<Key> confirm, back, left;
        std::initializer_list<GamepadButton> padConfirm, padBack, padLeft;
    };
    for (const Keys& k : {Keys{"keyboard", {Key::Enter}, {Key::Escape}, {Key::Left}, {}, {}, {}},
                          Keys{"gamepad", {}, {}, {}, {GamepadButton::A}, {GamepadButton::B}, {GamepadButton::DpadLeft}}}) {
        MenuSession s(2);
        ASSERT_TRUE(s.started);
        // Left of play is the monster-menu button: the first press shows the ring on play, the second moves.
        s.Press(k.left, k.padLeft);
        EXPECT_EQ(FocusGroup::Top(s.scene())->Focused(), s.home().bPlay.Get()) << k.name;
        s.Press(k.left, k.padLeft);
        EXPECT_EQ(FocusGroup::Top(s.scene())->Focused(), s.home().bMonsterMenu.Get()) << k.name;
        s.Press(k.confirm, k.padConfirm);
        ASSERT_TRUE(s.monsters().IsDisplayed()) << k.name;
        EXPECT_EQ(s.game().state(), States::Home);
        // Leaves time between opening the menu and the next key, as is done on the lose screen
        // below.
        s.Seconds(0.5f);
        s.Press(k.back, k.padBack);
        EXPECT_FALSE(s.monsters().IsDisplayed()) << k.name;
        EXPECT_TRUE(s.home().IsDisplayed()) << k.name;
        // Back to play (right of the monster-menu button), then play.
        s.Press({Key::Right}, {});
        s.Press(k.confirm, k.padConfirm);
        EXPECT_EQ(s.game().state(), States::Playing) << k.name;
        // A level lost while the ability button is being hammered: the lose screen waits a moment for keys.
        s.game().SetState(States::Lose);
        s.Press(k.confirm, k.padConfirm);
        EXPECT_EQ(s.game().state(), States::Lose) << k.name;
        // The confirm pressed right after the loss was ignored. After half a second the screen
        // listens, and back now acts as retry.
        s.Seconds(0.5f);
        s.Press(k.back, k.padBack);
        EXPECT_EQ(s.game().state(), States::Home) << k.name;
    }
}

TEST(MenuKeysTest, KeysWaitWhileThePublisherPanelCoversTheScreen) {
    MenuSession s;
    ASSERT_TRUE(s.started);
    s.vx().settingManager()->Show();
    s.Press({ash::Key::Enter}, {});
    EXPECT_EQ(s.game().state(), States::Home);
    // The same key works as soon as the panel is gone, which shows that the panel held it back and
    // that the earlier press was dropped, not stored.
    s.vx().settingManager()->Hide();
    s.Press({ash::Key::Enter}, {});
    EXPECT_EQ(s.game().state(), States::Playing);
}

}  // namespace
}  // namespace Kestrune::test
