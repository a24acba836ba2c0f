/*
 * Plays and wins levels in a small world built in code, then steps time to check what the win
 * screen shows and in which order. WinWorld wires the roster, experience controller, wallet and
 * menu together, and its Win call starts the sequence: the experience panel opens first, the
 * unlock preview waits until it closes, and the next button pops in last. Waits are therefore sums
 * of the controller's panel time and the menu's preview time. Some tests call the menu's and
 * panel's static helpers directly, and the last one runs a whole game session with keyboard input.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/GameSession.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/CoinModule.h"
#include "game/progression/MonsterManager.h"
#include "game/progression/MonsterXPController.h"
#include "game/progression/WinCoins.h"
#include "game/ui/MenuWin.h"
#include "game/ui/UI_MonsterXP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

// An unlockId of -1 means available from the start, otherwise it is the level whose win unlocks
// the monster. A levelCountToUnlock above 0 marks the monster for UnlockNextMonster. The defaults
// of 100 experience, 20 damage and 150 health are the base of the figures expected from the
// experience panel.
struct Entry {
    int id;
    int unlockId;
    float maxXP = 100.f;
    int damage = 20;
    float hps = 150.f;
    int levelCountToUnlock = 0;
};

/// The catalogue of the worked example: A and B from the start, C at level 5, D at level 12.
const std::vector<Entry> kExample = {{1, -1}, {2, -1}, {3, 5}, {4, 12}};

/// The entity world with a roster, the experience controller, a wallet with a win payout and the win
/// screen built in code as the game's win menu.
class WinWorld {
public:
    explicit WinWorld(const std::vector<Entry>& catalogue = kExample) {
        ash::Scene& scene = world.scene;
        ash::Node* rosterNode = scene.CreateNode("MonsterManager");
        // The roster's node is switched on only after its monsters are filled in, and the wallet's
        // only after its payout has a rewards asset, so neither starts up half configured.
        rosterNode->SetActive(false);
        roster = rosterNode->AddComponent<MonsterManager>();
        for (const Entry& e : catalogue) {
            MonsterManager::Monster m;
            m.id = e.id;
            m.unlockId = e.unlockId;
            m.maxXP = e.maxXP;
            m.damage = e.damage;
            m.levelCountToUnlock = e.levelCountToUnlock;
            m.prefab = MonsterTemplate("Monsters/M" + std::to_string(e.id), e.id, e.hps);
            // The evolved form has twice the health, so a test can tell from the figure alone
            // which template was read: 300 instead of 150.
            m.evolutionPrefab = MonsterTemplate("Monsters/M" + std::to_string(e.id) + "E", e.id, e.hps * 2.f);
            m.icon.asset = ash::Sprite::Make("Icon" + std::to_string(e.id), 2, 2);
            m.evolutionIcon.asset = ash::Sprite::Make("Evolved" + std::to_string(e.id), 2, 2);
            roster->_monsters.push_back(m);
        }
        xp = rosterNode->AddComponent<MonsterXPController>();

        ash::Node* coinNode = scene.CreateNode("Coins");
        coinNode->SetActive(false);
        coins = coinNode->AddComponent<CoinModule>();
        payout = scene.CreateNode("CoinRewards", coinNode)->AddComponent<WinCoins>();
        payout->rewards.path = "Progression/CoinRewards";
        payout->rewards.asset = std::make_shared<CoinRewardsSO>();

        ash::Node* menuNode = scene.CreateNode("MenuWin");
        menuNode->SetActive(false);
        menu = menuNode->AddComponent<MenuWin>();
        ash::Node* next = scene.CreateNode("Next", menuNode);
        menu->bNext = next->AddComponent<ash::Button>();
        ash::Node* fast = scene.CreateNode("FastUnlock", menuNode);
        menu->bFastUnlock = fast->AddComponent<ash::Button>();
        ash::Node* block = scene.CreateNode("Unlocking", menuNode);
        menu->monsterUnlocking = block;
        menu->iFillBack = scene.CreateNode("FillBack", block)->AddComponent<ash::UIImage>();
        menu->iFill = scene.CreateNode("Fill", block)->AddComponent<ash::UIImage>();
        menu->tFill = scene.CreateNode("Percent", block)->AddComponent<ash::UIText>();
        menu->popupWin = scene.CreateNode("Popup", menuNode);
        menu->popupWin->SetActive(false);
        ash::Node* panelNode = scene.CreateNode("MonsterXP", menuNode);
        panelNode->SetActive(false);
        panel = panelNode->AddComponent<UI_MonsterXP>();
        panel->_monsterImage = scene.CreateNode("Image", panelNode)->AddComponent<ash::UIImage>();
        panel->_xpText = scene.CreateNode("XP", panelNode)->AddComponent<ash::UIText>();
        panel->_healthText = scene.CreateNode("Health", panelNode)->AddComponent<ash::UIText>();
        panel->_damageText = scene.CreateNode("Damage", panelNode)->AddComponent<ash::UIText>();
        panel->_xpFill = scene.CreateNode("XPFill", panelNode)->AddComponent<ash::UIImage>();
        panel->_addColor = {1.f, 0.5f, 0.f, 1.f};
        // Panel and menu point at each other, and both links have to be in place before the first
        // win.
        panel->_menuWin = menu;
        menu->monsterXP = panel;
        ash::Node* counterNode = scene.CreateNode("Balance", menuNode);
        menu->coinCounter = counterNode->AddComponent<CoinAnimated>();
        menu->coinCounter->_tCoin = counterNode->AddComponent<ash::UIText>();
        menu->coinCounter->_scaler = counterNode;
        menu->tCoinsEarned = scene.CreateNode("Earned", menuNode)->AddComponent<ash::UIText>();
        world.game->menuWin = menu;

        rosterNode->SetActive(true);
        coinNode->SetActive(true);
        world.Frames(1);
    }

    /// Plays level `level` for `seconds` and wins it.
    void Win(int level, float seconds = 10.f) {
        // The level is stored before play starts, so the whole round and its win count for that
        // level. The seconds played decide the experience gained: 25 take the first monster from 0
        // to 50, while half a second gives none. No frame runs after the state change, so callers
        // see the screen exactly as the win left it.
        world.data->SetInt(DataManager::LEVEL, level);
        world.Play();
        world.Seconds(seconds);
        world.game->SetState(Game::States::Win);
    }
    // The lookup is dereferenced unchecked, so the id has to be in the catalogue.
    const MonstersData::MonsterData& Record(int id) { return *roster->GetMonsterData(id); }
    float Fill() const { return menu->iFill->fillAmount; }
    bool BlockShown() const { return menu->monsterUnlocking->ActiveSelf(); }
    bool PopupShown() const { return menu->popupWin->ActiveSelf(); }
    float NextScale() const { return menu->bNext->GetNode().LocalScale().x; }

    EntityWorld world;
    MonsterManager* roster = nullptr;
    MonsterXPController* xp = nullptr;
    CoinModule* coins = nullptr;
    WinCoins* payout = nullptr;
    MenuWin* menu = nullptr;
    UI_MonsterXP* panel = nullptr;
};

TEST(WinScreenTest, TheMonstersAroundALevelFollowTheCatalogue) {
    std::vector<MonsterManager::Monster> catalogue;
    for (const Entry& e : kExample) {
        MonsterManager::Monster m;
        m.id = e.id;
        m.unlockId = e.unlockId;
        catalogue.push_back(m);
    }
    struct Case {
        int level;
        // Ids start at 1, which leaves 0 free to stand for a null pointer. Winning the unlock
        // level itself still counts that monster as coming: at level 5 the next one is 3, and only
        // from level 6 does 3 become the last one and 4 the next. Monsters with unlockId -1 are
        // never reported as last, which is why level 1 has none.
        int next, last;  // 0: none
    } cases[] = {{1, 3, 0}, {5, 3, 0}, {6, 4, 3}, {12, 4, 3}, {13, 0, 4}};
    for (const Case& c : cases) {
        const MenuWin::Around around = MenuWin::GetMonsters(catalogue, c.level);
        EXPECT_EQ(around.next ? around.next->id : 0, c.next) << "level " << c.level;
        EXPECT_EQ(around.last ? around.last->id : 0, c.last) << "level " << c.level;
    }
    EXPECT_EQ(MenuWin::GetMonsters({}, 3).next, nullptr) << "an empty catalogue has neither";
}

// The stored value of 0.29f lies slightly below 0.29, so truncating a product taken in double
// would print 28%; rounded to float, the product is 29. The last case shows that a fill above 1 is
// held at 100%.
TEST(WinScreenTest, ThePercentageDropsTheFraction) {
    struct Case {
        float fill;
        const char* text;
    } cases[] = {{0.5999f, "59%"}, {0.999f, "99%"}, {0.29f, "29%"}, {1.f, "100%"}, {0.f, "0%"}, {1.5f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(MenuWin::PercentText(c.fill), c.text) << c.fill;
}

// The bar runs from the level before to the level won, between the last level-unlocked monster and the
// coming one, under the coming one's picture; it pops the next button in once full.
TEST(WinScreenTest, TheUnlockBarFillsTowardTheComingMonster) {
    struct Case {
        // At level 3 no level-unlocked monster came before, so the bar counts from 0 to 5 and runs
        // from 2/5 to 3/5. At level 8 it counts from 5 to 12, a span of 7, and runs from (7 - 5) /
        // 7 to (8 - 5) / 7.
        int level;
        float from, to;
        const char* picture;
        int coming;
    } cases[] = {{3, 2.f / 5.f, 3.f / 5.f, "Icon3", 3}, {8, 2.f / 7.f, 3.f / 7.f, "Icon4", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WinWorld w;
        w.roster->GetMonsterData(1)->xp = 100.f;  // full: the panel opens briefly
        w.Win(c.level);
        EXPECT_FALSE(w.menu->PreviewDone()) << "the preview waits for the panel";
        EXPECT_FLOAT_EQ(w.NextScale(), 0.f) << "no next button while the panel is open";
        w.world.Seconds(MonsterXPController::PANEL_TIME_FULL + 0.05f);
        EXPECT_FALSE(w.panel->IsShown());
        EXPECT_TRUE(w.menu->PreviewDone());
        EXPECT_TRUE(w.BlockShown());
        EXPECT_FALSE(w.PopupShown());
        // The wait overshoots the panel's closing by a moment, so the bar may already have moved a
        // little; hence the tolerance.
        EXPECT_NEAR(w.Fill(), c.from, 0.02f);
        EXPECT_EQ(w.menu->iFill->sprite.asset->name, c.picture);
        EXPECT_EQ(w.menu->iFillBack->sprite.asset->name, c.picture);
        w.world.Seconds(MenuWin::PREVIEW_TIME + 0.5f);
        EXPECT_FLOAT_EQ(w.Fill(), c.to);
        EXPECT_FLOAT_EQ(w.NextScale(), 1.f);
        EXPECT_FALSE(w.Record(c.coming).isUnlocked);
        EXPECT_EQ(w.roster->SelectedId(), 1);
    }
}

// With 5 as the target, the bar runs from 4/5 to full. The unlock, the selection and the save are
// checked while the bar is still near its start, so they do not depend on the animation finishing.
TEST(WinScreenTest, WinningTheUnlockLevelFillsTheBarAndSelectsTheNewMonster) {
    WinWorld w;
    w.Win(5);
    w.world.Seconds(MonsterXPController::PANEL_TIME_GAIN + 0.05f);
    EXPECT_NEAR(w.Fill(), 4.f / 5.f, 0.02f);
    EXPECT_TRUE(w.Record(3).isUnlocked);
    EXPECT_EQ(w.roster->SelectedId(), 3) << "the new monster starts the next level";
    EXPECT_TRUE(w.world.data->MonstersData().monsters[2].isUnlocked) << "saved";
    w.world.Seconds(MenuWin::PREVIEW_TIME + 0.1f);
    EXPECT_FLOAT_EQ(w.Fill(), 1.f);
    // The percentage is read a frame after the fill, which lets the text catch up with the full
    // bar.
    w.world.Frames(1);
    EXPECT_EQ(w.menu->tFill->text, "100%");
}

// Level 13 lies past the highest unlock level, 12, so there is no coming monster to fill a bar
// for. This world never won levels 5 or 12, yet both monsters must end up unlocked.
TEST(WinScreenTest, AfterTheLastMonsterThePopupReplacesTheBar) {
    WinWorld w;
    w.Win(13);
    w.world.Seconds(MonsterXPController::PANEL_TIME_GAIN + 0.05f);
    EXPECT_FALSE(w.BlockShown());
    EXPECT_TRUE(w.PopupShown());
    w.world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(w.NextScale(), 1.f) << "the next button pops in at once";
    for (int id : {3, 4}) EXPECT_TRUE(w.Record(id).isUnlocked) << "levels passed unlock what they passed";
}

TEST(WinScreenTest, ThePreviewRunsOncePerShowingAndAskedEarlyWaitsForTheScreen) {
    WinWorld w;
    w.world.data->SetInt(DataManager::LEVEL, 3);
    w.world.Play();
    w.world.Seconds(5.f);
    w.menu->ShowPrevision();  // the home menu's listener asks during the win notification
    EXPECT_FALSE(w.menu->PreviewDone());
    w.world.game->SetState(Game::States::Win);
    w.world.Seconds(MonsterXPController::PANEL_TIME_GAIN + 0.05f);
    EXPECT_TRUE(w.menu->PreviewDone());
    w.world.Seconds(1.f);
    // A restarted bar would fall back to 2/5, the starting point for level 3, and so below this
    // value.
    const float halfway = w.Fill();
    w.menu->ShowPrevision();
    w.world.Frames(1);
    EXPECT_GE(w.Fill(), halfway) << "a second request does not run the bar again";
}

// The panel counts experience, health and damage bonuses from the value before the level; a monster whose
// experience did not change shows its figures at once.
TEST(WinScreenTest, TheExperiencePanelCountsFromTheExperienceBeforeTheLevel) {
    struct Case {
        const char* name;
        float before;
        float seconds;
        int evolved;
        // A null firstXP marks the case that really counts; it is checked halfway instead of at
        // once.
        const char* firstXP;
        const char* lastXP;
        const char* lastHealth;
        const char* lastDamage;
        const char* picture;
    } cases[] = {
        {"a gain from 0", 0.f, 25.f, 0, nullptr, "50 / 100", "150<color=#FF8000> +75</color>",
         "20<color=#FF8000> +10</color>", "Icon1"},
        {"no experience before or after: no bonus figures", 0.f, 0.5f, 0, "0 / 100", "0 / 100", "150", "20",
         "Icon1"},
        {"full already: no counting", 100.f, 30.f, 0, "100 / 100", "100 / 100", "150<color=#FF8000> +150</color>",
         "20<color=#FF8000> +20</color>", "Icon1"},
        {"evolved: its own health and picture", 100.f, 30.f, 1, "100 / 100", "100 / 100",
         "300<color=#FF8000> +300</color>", "20<color=#FF8000> +20</color>", "Evolved1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinWorld w;
        w.roster->GetMonsterData(1)->xp = c.before;
        // A level of 1 marks the monster as evolved. It is set before the win so that the panel
        // reads the evolved health and picture.
        w.roster->GetMonsterData(1)->level = c.evolved;
        w.Win(2, c.seconds);
        ASSERT_TRUE(w.panel->IsShown());
        EXPECT_FLOAT_EQ(w.panel->LastXP, c.before);
        EXPECT_EQ(w.panel->_monsterImage->sprite.asset->name, c.picture);
        if (c.firstXP) {
            EXPECT_EQ(w.panel->_xpText->text, c.firstXP);
            EXPECT_EQ(w.panel->_healthText->text, c.lastHealth) << "the whole figure from the start";
        }
        w.world.Seconds(0.5f);
        if (!c.firstXP) {
            EXPECT_NE(w.panel->_xpText->text, c.lastXP) << "still counting halfway";
            // Half a second is about half of the count, so the fill stands near 0.25 on its way to
            // 0.5. The further 0.6 seconds take it past the end.
            EXPECT_NEAR(w.panel->_xpFill->fillAmount, 0.25f, 0.05f);
        }
        w.world.Seconds(0.6f);
        EXPECT_EQ(w.panel->_xpText->text, c.lastXP);
        EXPECT_EQ(w.panel->_healthText->text, c.lastHealth);
        EXPECT_EQ(w.panel->_damageText->text, c.lastDamage);
        EXPECT_FLOAT_EQ(w.panel->_xpFill->fillAmount, w.Record(1).xp / 100.f);
    }
}

// A bonus of 0 drops the coloured part entirely. The base figure keeps its fraction, as in 37.5,
// while experience is cut to whole points, so 73.9 reads 73. In the colour tag 0.2 becomes 33,
// since 0.2 * 255 is 51, and alpha is left out.
TEST(WinScreenTest, TheFiguresFormatTheirBonusAndExperience) {
    EXPECT_EQ(UI_MonsterXP::BonusText(150.f, 0, {1.f, 1.f, 1.f, 1.f}), "150");
    EXPECT_EQ(UI_MonsterXP::BonusText(37.5f, 3, {0.f, 1.f, 0.2f, 1.f}), "37.5<color=#00FF33> +3</color>");
    EXPECT_EQ(UI_MonsterXP::XPText(73.9f, 120.f), "73 / 120");
}

TEST(WinScreenTest, UnlockNextMonsterTakesTheFirstMarkedMonsterStillLocked) {
    // Only monsters 2 and 4 carry a count above 0. No level is won here, so the unlocks come from
    // the calls alone: the first takes 2, the second passes over 3 to take 4, and the third finds
    // none and keeps the selection.
    WinWorld w({{1, -1}, {2, 5, 100.f, 20, 150.f, 1}, {3, 8}, {4, 12, 100.f, 20, 150.f, 1}});
    w.menu->UnlockNextMonster();
    EXPECT_TRUE(w.Record(2).isUnlocked);
    EXPECT_EQ(w.roster->SelectedId(), 2);
    w.menu->UnlockNextMonster();
    EXPECT_FALSE(w.Record(3).isUnlocked) << "not marked for it";
    EXPECT_TRUE(w.Record(4).isUnlocked);
    w.menu->UnlockNextMonster();
    EXPECT_EQ(w.roster->SelectedId(), 4) << "nothing left: nothing changes";
}

TEST(WinScreenTest, TheWinsCoinsPopOntoTheBalanceShownBeforeTheWin) {
    WinWorld w;
    w.coins->AddCoins(40);
    w.Win(2);
    CoinAnimated& counter = *w.menu->coinCounter;
    const int paid = w.payout->LastPayout().total;
    // A payout of 0 would make the balances before and after equal, and the checks below would
    // prove nothing.
    ASSERT_GT(paid, 0);
    EXPECT_EQ(w.menu->tCoinsEarned->text, "+" + std::to_string(paid));
    EXPECT_EQ(counter._tCoin->text, "40") << "the balance before the win";
    w.world.Seconds(MenuWin::COIN_DELAY + 0.1f);
    EXPECT_GT(counter.GetNode().LocalScale().x, 1.05f) << "popping";
    w.world.Seconds(0.3f);
    EXPECT_EQ(counter._tCoin->text, std::to_string(40 + paid));
    EXPECT_FLOAT_EQ(counter.GetNode().LocalScale().x, 1.f);
}

TEST(WinScreenTest, NextLeavesForHome) {
    WinWorld w;
    w.Win(2);
    // The wait covers both the panel and the preview, so the button has popped in before it is
    // clicked.
    w.world.Seconds(MonsterXPController::PANEL_TIME_GAIN + MenuWin::PREVIEW_TIME + 0.5f);
    w.menu->bNext->Click();
    w.world.Frames(2);
    EXPECT_EQ(w.world.game->state(), Game::States::Home);
    EXPECT_FALSE(w.menu->IsDisplayed());
}

// The game's own scene: the win screen takes the keyboard like the other menus, and its next button can only
// be pressed once it popped in.
TEST(WinScreenTest, EnterPressesNextOnceTheButtonIsShown) {
    // Declared before the session, so the directory outlives it: locals are destroyed in reverse
    // order.
    TempDir dir;
    GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
    ash::Input& input = session.App().GetScene().AddSystem<ash::Input>();
    ASSERT_TRUE(session.Start());
    session.RunFrames(3);
    Game& game = *session.Context().services.game;
    // Key down for one frame and up for the next, so that each call is a fresh press and not a key
    // still held.
    auto enter = [&] {
        input.SetKey(ash::Key::Enter, true);
        session.RunFrames(1);
        input.SetKey(ash::Key::Enter, false);
        session.RunFrames(1);
    };
    game.SetState(Game::States::Playing);
    session.RunFrames(10);
    game.SetState(Game::States::Win);
    session.RunFrames(30);
    enter();
    EXPECT_EQ(game.state(), Game::States::Win) << "the experience panel is still open";
    // The session is stepped in frames, so the seconds are turned into frames at 60 a second.
    session.RunFrames(int((MonsterXPController::PANEL_TIME_GAIN + MenuWin::PREVIEW_TIME + 0.5f) * 60.f));
    enter();
    // The loop ends as soon as home is reached; the limit of 900 frames, 15 seconds at that rate,
    // turns a screen that never leaves into a failed check instead of a hang.
    for (int i = 0; i < 900 && game.state() != Game::States::Home; ++i) session.RunFrames(1);
    EXPECT_EQ(game.state(), Game::States::Home);
}

}  // namespace
}  // namespace Kestrune::test
