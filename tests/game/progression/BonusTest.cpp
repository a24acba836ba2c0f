/*
 * Checks the bonuses a player can take between levels: when the home screen offers them, what a
 * watched or abandoned video does, how long a bonus lasts and what is stored. The fixture starts a
 * whole game session and moves it between the home and playing states, reading results from the
 * bonus module, the home menu, the offer panel and the monsters in the level. Each fixture test
 * calls Start first, since the shared pointers are null until then. A last test without the
 * fixture covers two kinds that just write log lines.
 */
#include "tests/game/progression/ProgressionSession.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/core/AMenu.h"
#include "game/core/Map.h"
#include "game/entities/Monster.h"
#include "game/progression/BonusKinds.h"
#include "game/progression/BonusModule.h"
#include "game/progression/ExcludeBonus.h"
#include "game/ui/BMReward.h"
#include "game/ui/BonusButton.h"
#include "game/ui/MenuHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using States = Game::States;

class BonusTest : public ::testing::Test {
protected:
    // The viewer decides how videos end, and the seed fills the stored preferences for the session
    // being created. A second call replaces the session and fetches the pointers anew, as those
    // into the old one are dead by then.
    void Start(Viewer viewer = Viewer::WatchesToTheEnd, const std::function<void(ash::PrefStore&)>& seed = {}) {
        s = std::make_unique<ProgressionSession>(viewer, seed);
        ASSERT_TRUE(s->started);
        module = BonusModule::Instance(s->session.Context()).Get();
        ASSERT_NE(module, nullptr);
        // The game holds its menus by a more general type; a null after the cast means a different
        // menu is wired in.
        home = dynamic_cast<MenuHome*>(s->game->menuHome.Get());
        ASSERT_NE(home, nullptr);
        panel = dynamic_cast<BMReward*>(home->bonusMenu.Get());
        ASSERT_NE(panel, nullptr) << "the home screen carries the bonus offer";
    }
    // Reads the button's own active flag, not that of its parents, so it can be true while the
    // screen around it is hidden.
    bool PlayShown() { return home->bPlay->GetNode().ActiveSelf(); }
    bool MonsterMenuShown() { return home->bMonsterMenu->GetNode().ActiveSelf(); }
    /// Back home (the level is built, the panel shows as it does on every home state).
    void Home() {
        s->game->SetState(States::Home);
        s->Seconds(0.1f);
    }
    std::vector<std::string> Offered() {
        std::vector<std::string> keys;
        for (BonusButton* button : panel->bonusBtn()) keys.push_back(button->data()->key);
        // Sorted so that tests compare which bonuses are offered and not the order of the buttons;
        // expected lists must be alphabetical too.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Returns null when the bonus is not on offer, and matches the key exactly.
    BonusButton* ButtonFor(const std::string& key) {
        for (BonusButton* button : panel->bonusBtn())
            if (button->data()->key == key) return button;
        return nullptr;
    }
    /// Monsters standing at the level's bonus spawn point.
    int ExtraMonsters() {
        Map* map = s->game->map().Get();
        // Without a level there is no spawn point to measure from, so the count is zero.
        if (!map) return 0;
        std::vector<Monster*> monsters;
        map->GetNode().FindAllInSubtree(monsters, true);
        const glm::vec3 spot = map->bonusSpawnPoint->Position();
        // Counts by place: a monster within 1 unit of the spawn point counts, whatever spawned it.
        // Those being destroyed are skipped, as they can still be in the tree.
        return int(std::count_if(monsters.begin(), monsters.end(), [&](const Monster* m) {
            return !m->GetNode().IsDestroying() && glm::distance(m->GetNode().Position(), spot) < 1.f;
        }));
    }
    void PlayLevel() {
        s->game->SetState(States::Playing);
        s->Seconds(0.2f);
    }
    void FinishLevel() {
        // The win has to come before the return home, because a finished level is what uses up one
        // level of a bonus.
        s->game->Win();
        s->Seconds(0.1f);
        Home();
    }

    // Owns the game that the three raw pointers below point into.
    std::unique_ptr<ProgressionSession> s;
    BonusModule* module = nullptr;
    MenuHome* home = nullptr;
    BMReward* panel = nullptr;
};

TEST_F(BonusTest, OnTheFirstLevelThePanelClosesAtOnceAndTheMonsterMenuStaysHidden) {
    Start();
    ASSERT_EQ(s->Data().GetLevel(), 1);
    // Passing through play and back enters the home state again without a win, so the level number
    // stays 1.
    s->game->SetState(States::Playing);
    s->game->SetState(States::Home);
    s->Seconds(0.1f);
    EXPECT_FALSE(panel->IsDisplayed());
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(MonsterMenuShown());
}

TEST_F(BonusTest, FromTheSecondLevelTwoBonusesAreOfferedAndAVideoTakesOne) {
    Start();
    s->WinLevel();  // home at level 2
    ASSERT_EQ(s->Data().GetLevel(), 2);
    ASSERT_TRUE(panel->IsDisplayed());
    EXPECT_EQ(Offered(), (std::vector<std::string>{"EXTRA BLOB", "EXTRA BRUTE"}));
    EXPECT_FALSE(PlayShown());
    EXPECT_FALSE(MonsterMenuShown());

    BonusButton* blob = ButtonFor("EXTRA BLOB");
    ASSERT_NE(blob, nullptr);
    blob->bActivate->Click();
    // Leaves time for the video to end and the decline button to fade.
    s->Seconds(2.f);
    // A video pays for two levels, so the count starts at 2.
    EXPECT_EQ(module->GetBonus("EXTRA BLOB")->persistence(), 2);
    EXPECT_TRUE(module->IsBonusActive("EXTRA BLOB"));
    EXPECT_FALSE(module->IsBonusActive("EXTRA BRUTE"));
    EXPECT_EQ(blob->bActivate->GetNode().GetComponent<ash::UIImage>()->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
    EXPECT_FALSE(blob->bActivate->interactable) << "an active bonus cannot be taken again";
    EXPECT_EQ(Offered().size(), 2u) << "the other offer stays";
    EXPECT_TRUE(panel->IsDisplayed());
    EXPECT_FALSE(panel->bNoThanks->GetNode().ActiveSelf()) << "faded out";
    EXPECT_TRUE(PlayShown()) << "play is offered again";
    // The key is BONUS followed directly by the bonus key. The default of 0 also stands for a
    // missing entry.
    EXPECT_EQ(s->session.Prefs().GetInt("BONUSEXTRA BLOB", 0), 0) << "only a bonus for good is stored";

    // The next showing brings the faded decline button back as it was authored, not invisible.
    module->UnlockBonus("EXTRA BLOB", 0);
    // With its count set back to 0 the bonus is no longer active, which the panel requires before
    // it shows an offer.
    panel->Display();
    ASSERT_TRUE(panel->IsDisplayed());
    EXPECT_TRUE(panel->bNoThanks->GetNode().ActiveSelf());
    EXPECT_GT(panel->bNoThanks->GetNode().GetComponent<ash::UIImage>()->color.a, 0.1f);
}

TEST_F(BonusTest, AVideoThatDoesNotPayLeavesTheBonusInactiveAndThePanelOpen) {
    // Start runs once per viewer, so the second case gets a fresh session and nothing carries over
    // from the first.
    for (Viewer viewer : {Viewer::ClosesEarly, Viewer::NoVideoLoaded}) {
        SCOPED_TRACE(int(viewer));
        Start(viewer);
        s->WinLevel();
        ButtonFor("EXTRA BRUTE")->bActivate->Click();
        s->Seconds(2.f);
        EXPECT_FALSE(module->IsBonusActive("EXTRA BRUTE"));
        EXPECT_TRUE(panel->IsDisplayed());
        EXPECT_TRUE(panel->bNoThanks->GetNode().ActiveSelf());
        EXPECT_FALSE(PlayShown());
    }
}

TEST_F(BonusTest, DecliningClosesThePanelThroughAnInterstitial) {
    Start();
    s->WinLevel();
    panel->bNoThanks->Click();
    // Gives the interstitial time to finish before the panel is checked.
    s->Seconds(3.f);
    EXPECT_FALSE(panel->IsDisplayed());
    EXPECT_TRUE(panel->bonusBtn().empty());
    EXPECT_TRUE(PlayShown());
    EXPECT_TRUE(MonsterMenuShown()) << "from level 2 on";
}

TEST_F(BonusTest, ATakenBonusIsSwitchedOnForTheNextTwoFinishedLevels) {
    Start();
    s->WinLevel();
    // Unlocks through the module directly, so no video is involved and the count starts at exactly
    // 2.
    module->UnlockBonus("EXTRA BLOB", 2);
    struct Level {
        int extraMonsters;
        int persistenceAfter;
    };
    // Traced from 2: the first level has the extra monster and leaves 1, the second has it and
    // leaves 0, the third has none and stays at 0. The offer returns after the second level, once
    // the count is 0.
    for (const Level& level : {Level{1, 1}, Level{1, 0}, Level{0, 0}}) {
        SCOPED_TRACE(level.persistenceAfter);
        PlayLevel();
        EXPECT_EQ(ExtraMonsters(), level.extraMonsters);
        FinishLevel();
        EXPECT_EQ(module->GetBonus("EXTRA BLOB")->persistence(), level.persistenceAfter);
        EXPECT_EQ(panel->IsDisplayed(), level.persistenceAfter == 0) << "no offer while a bonus is active";
    }
}

TEST_F(BonusTest, ALevelExcludingABonusNeitherOffersNorSwitchesItOn) {
    Start();
    s->WinLevel();
    // The exclusion belongs to the level, so it goes on the node of the map built for the home
    // screen.
    auto* exclude = s->game->map()->GetNode().AddComponent<ExcludeBonus>();
    exclude->bonuses = {"EXTRA BLOB"};
    // The panel chose its offers before the exclusion was added, so it has to be shown again.
    panel->Display();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"EXTRA BRUTE"}));

    // Unlocking is still accepted here; the exclusion makes the bonus count as inactive on this
    // level, and no monster appears when it is played.
    module->UnlockBonus("EXTRA BLOB", 2);
    EXPECT_FALSE(module->IsBonusActive("EXTRA BLOB")) << "not on this level";
    PlayLevel();
    EXPECT_EQ(ExtraMonsters(), 0);
}

TEST_F(BonusTest, ABonusUnlockedForGoodIsStoredAndNeverCountsDown) {
    // Seeded before the game starts, so this also checks that a stored -1 is read back as a
    // permanent unlock.
    Start(Viewer::WatchesToTheEnd, [](ash::PrefStore& prefs) { prefs.SetInt("BONUSEXTRA BRUTE", -1); });
    EXPECT_EQ(module->GetBonus("EXTRA BRUTE")->persistence(), BonusModule::FULLY_UNLOCK);
    EXPECT_EQ(module->GetBonus("EXTRA BLOB")->persistence(), 0);
    // Two wins would bring a normal bonus from 2 down to 0; the permanent value must come through
    // unchanged.
    s->WinLevel();
    s->WinLevel();
    EXPECT_EQ(module->GetBonus("EXTRA BRUTE")->persistence(), BonusModule::FULLY_UNLOCK);
    module->UnlockBonus("EXTRA BLOB", BonusModule::FULLY_UNLOCK);
    EXPECT_EQ(s->session.Prefs().GetInt("BONUSEXTRA BLOB", 0), -1);
}

TEST(BonusKindsTest, TheLogOnlyKindsWriteTheirLines) {
    PrefsScope prefs;
    ash::Application app;
    // The scene is connected to the preferences before the bonus components are created in it.
    prefs.Wire(app.GetScene());
    struct Case {
        const char* name;
        Bonus* bonus;
        const char* on;
        const char* off;
    };
    ash::Scene& scene = app.GetScene();
    const Case cases[] = {
        {"bear", scene.CreateNode("Bear")->AddComponent<Bear>(), "bear activated", "bear deactivated"},
        {"hotdog", scene.CreateNode("Hotdog")->AddComponent<Hotdog>(), "hotdog activated", "hotdog deactivated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the comparison sees just that bonus's two lines, in
        // order.
        LogCapture log("game");
        c.bonus->Activate();
        c.bonus->Deactivate();
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{c.on, c.off}));
    }
}

}  // namespace
}  // namespace Kestrune::test
