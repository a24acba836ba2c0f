/*
 * Checks challenges from counting to claiming: game events raise counters, rows compare their
 * counter with a target, and a claim adds rank experience once. Row tests build their rows in code
 * from one template, either in a plain list or through the achievement screen with its catalogue.
 * Stored progress and claims are set before the rows become active, so they start as they would in
 * a later run. The final two tests stand apart from the rows: one feeds faulty entries to the
 * catalogue check, the other plays a level and reads the counters.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/Challenge.h"
#include "game/progression/ChallengeCatalogue.h"
#include "game/progression/ChallengeCounters.h"
#include "game/progression/FadeItem.h"
#include "game/progression/MenuAchievement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

/// A row template as the screens author it: the challenge with its fade, bar, claim button and texts.
ash::Asset<ash::Template> RowTemplate() {
    return MakeTemplate("UI/ChallengeRow", [](ash::Node& root) {
        root.AddComponent<ash::RectTransform>();
        auto* group = root.AddComponent<ash::CanvasGroup>();
        auto* challenge = root.AddComponent<Challenge>();
        auto* fade = root.AddComponent<FadeItem>();
        // The fade works on the same group and challenge that sit on this row, so both must exist
        // before it is wired.
        fade->canvasGroup = group;
        fade->challenge = challenge;
        auto child = [&](const char* name) { return root.AddChild(std::make_unique<ash::Node>(name)); };
        ash::Node* bar = child("Bar");
        challenge->bar = bar;
        // The image pointer is taken before the node is moved into the bar. Moving hands over
        // ownership without relocating the node, so the pointer stays good.
        auto fill = std::make_unique<ash::Node>("Fill");
        challenge->ifill = fill->AddComponent<ash::UIImage>();
        bar->AddChild(std::move(fill));
        challenge->bClaim = child("Claim")->AddComponent<ash::Button>();
        challenge->currentImage = child("Icon")->AddComponent<ash::UIImage>();
        challenge->currentSpriteGreen.asset = ash::Sprite::Make("Green", 2, 2);
        challenge->tTitle = child("Title")->AddComponent<ash::UIText>();
        challenge->tRewardExp = child("Reward")->AddComponent<ash::UIText>();
    });
}

class ChallengeTest : public ::testing::Test {
protected:
    /// A list of rows in code, shown together; each row reads its own counter.
    ash::Node* List(const std::vector<ChallengeCatalogue::Entry>& entries) {
        ash::Node* list = world.scene.CreateNode("Content");
        // Kept inactive while rows are added, so they do not start with the template's values; a
        // test activates the list once its stored data is ready.
        list->SetActive(false);
        for (const ChallengeCatalogue::Entry& e : entries) {
            ash::Node* row = world.scene.Instantiate(rowTemplate->Root(), list);
            // The node's name is the challenge's identity: it is the one place the entry's name
            // goes, and claims are stored under it. The entry's title is not used here.
            row->SetName(e.name);
            Challenge* c = row->GetComponent<Challenge>();
            c->targetChallenge = e.targetChallenge;
            c->targetCounter = e.targetCounter;
            c->addExpAmount = e.addExpAmount;
        }
        return list;
    }
    // Indexes by present position. Rows can move once the list is active, so the index need not
    // match the entry's.
    static Challenge& Row(ash::Node* list, size_t i) { return *list->Child(i)->GetComponent<Challenge>(); }
    // Reads the children from first to last, which is the order shown on screen.
    static std::vector<std::string> Order(ash::Node* list) {
        std::vector<std::string> names;
        for (size_t i = 0; i < list->ChildCount(); ++i) names.push_back(list->Child(i)->Name());
        return names;
    }

    EntityWorld world;
    ash::Asset<ash::Template> rowTemplate = RowTemplate();
};

TEST_F(ChallengeTest, AZeroTargetIsDoneAtOnceAndItsClaimPaysOnce) {
    ash::Node* list = List({{"FIRST_STEP", "", ChallengeCounters::WINS, 0, 40}});
    list->SetActive(true);
    // Lets the rows start and work out their state before anything is read.
    world.Frames(2);
    Challenge& row = Row(list, 0);
    EXPECT_TRUE(row.IsDone());
    EXPECT_FALSE(row.bar->ActiveSelf());
    ASSERT_TRUE(row.bClaim->GetNode().ActiveSelf());
    EXPECT_EQ(row.tRewardExp->text, "40");
    EXPECT_EQ(Challenge::Share(0, 0), 1.f) << "a bar of a zero target reads full, not a division by zero";

    // Clicked twice on purpose: the second click must add nothing, so the total is 40 and not 80.
    row.bClaim->Click();
    row.bClaim->Click();
    EXPECT_EQ(world.data->GetRankExp(), 40);
    EXPECT_EQ(world.data->GetBoolClaimed("FIRST_STEP"), 1);
    EXPECT_FALSE(row.bClaim->GetNode().ActiveSelf());
}

TEST_F(ChallengeTest, RowsReadTheirCountersAndFinishedOnesMoveDownClaimedOnesNeverOfferedAgain) {
    // With 3 wins and 12 rivals killed, WIN_5 is still open at 3 of 5, while KILL_10 and WIN_1
    // have reached their targets.
    world.data->SetChallenge(ChallengeCounters::WINS, 3);
    world.data->SetChallenge(ChallengeCounters::RIVALS_KILLED, 12);
    world.data->SetBoolClaimed("KILL_10");  // claimed in an earlier run
    ash::Node* list = List({{"KILL_10", "", ChallengeCounters::RIVALS_KILLED, 10, 50},
                            {"WIN_5", "", ChallengeCounters::WINS, 5, 30},
                            {"WIN_1", "", ChallengeCounters::WINS, 1, 10}});
    list->SetActive(true);
    world.Frames(2);
    // KILL_10 was listed first and moves behind the open row. The two finished rows keep their
    // order among themselves, claimed or not.
    EXPECT_EQ(Order(list), (std::vector<std::string>{"WIN_5", "KILL_10", "WIN_1"})) << "done rows go to the end";
    Challenge& claimed = *list->Child(1)->GetComponent<Challenge>();
    EXPECT_TRUE(claimed.IsClaimed());
    EXPECT_FALSE(claimed.bar->ActiveSelf());
    EXPECT_FALSE(claimed.bClaim->GetNode().ActiveSelf()) << "the reward of an earlier run is not offered again";
    Challenge& open = *list->Child(0)->GetComponent<Challenge>();
    EXPECT_TRUE(open.bar->ActiveSelf());
    EXPECT_FALSE(open.bClaim->GetNode().ActiveSelf());
    world.Seconds(2.f);  // faded in, then filled
    // Three wins of five give 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(open.ifill->fillAmount, 0.6f);
    Challenge& ready = *list->Child(2)->GetComponent<Challenge>();
    EXPECT_TRUE(ready.bClaim->GetNode().ActiveSelf());
    // Neither the old claim nor the row that is ready pays anything by itself; experience comes
    // from a click.
    EXPECT_EQ(world.data->GetRankExp(), 0);
}

TEST_F(ChallengeTest, TheScreenListsUnfinishedThenClaimableThenClaimedRowsAndAnimatesAClaim) {
    auto catalogue = std::make_shared<ChallengeCatalogue>();
    catalogue->challenges = {{"WIN_1", "Win a level", ChallengeCounters::WINS, 1, 100},
                             {"BOSS_1", "Beat a boss", ChallengeCounters::BOSS_WINS, 1, 50},
                             {"PLAY_1", "Play a level", ChallengeCounters::LEVELS_PLAYED, 1, 20},
                             {"WIN_9", "Win nine levels", ChallengeCounters::WINS, 9, 20}};
    world.data->SetChallenge(ChallengeCounters::WINS, 1);
    world.data->SetChallenge(ChallengeCounters::LEVELS_PLAYED, 2);
    world.data->SetBoolClaimed("WIN_1");
    ash::Node* screen = world.scene.CreateNode("MenuAchievement");
    // Inactive until its references are wired, so the menu does not start half set up.
    screen->SetActive(false);
    auto* menu = screen->AddComponent<MenuAchievement>();
    menu->challenges = {"Progression/Challenges", catalogue};
    menu->rowPrefab = rowTemplate;
    // Rank bounds in experience: the first rank runs from 0 to 100, so the 20 gained below fill a
    // fifth of the bar.
    menu->levelsTreshholds = {0, 100, 250};
    menu->ifillRank = world.scene.CreateNode("Fill", screen)->AddComponent<ash::UIImage>();
    menu->content = world.scene.CreateNode("Content", screen);
    menu->bBack = world.scene.CreateNode("Back", screen)->AddComponent<ash::Button>();
    menu->Display();
    world.Frames(1);
    // BOSS_1 at 0 of 1 and WIN_9 at 1 of 9 are unfinished and keep their catalogue order. PLAY_1
    // at 2 of 1 can be claimed, and WIN_1, listed first but already claimed, goes last.
    EXPECT_EQ(Order(menu->content.Get()), (std::vector<std::string>{"BOSS_1", "WIN_9", "PLAY_1", "WIN_1"}));
    EXPECT_EQ(menu->Rows()[0]->tTitle->text, "Beat a boss");
    std::vector<float> delays;
    // The delay follows the shown position and not the catalogue: the first row waits 0.2 s, the
    // fourth 0.8 s.
    for (Challenge* row : menu->Rows()) delays.push_back(row->GetNode().GetComponent<FadeItem>()->startAnimationAfter);
    EXPECT_EQ(delays, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f})) << "rows fade in 0.2 s apart";
    auto* firstGroup = menu->Rows()[0]->GetNode().GetComponent<ash::CanvasGroup>();
    EXPECT_EQ(firstGroup->alpha, 0.f);
    // Covers the first row's delay of 0.2 s and its fade.
    world.Seconds(0.6f);
    EXPECT_EQ(firstGroup->alpha, 1.f);

    menu->Rows()[2]->bClaim->Click();  // PLAY_1
    EXPECT_EQ(world.data->GetRankExp(), 20);
    // A claimed row drops to the very end, behind the one claimed earlier.
    EXPECT_EQ(Order(menu->content.Get()), (std::vector<std::string>{"BOSS_1", "WIN_9", "WIN_1", "PLAY_1"}));
    world.Seconds(1.f);
    // One second lets the bar finish moving to 20 / 100.
    EXPECT_NEAR(menu->ifillRank->fillAmount, 0.2f, 1e-5f) << "the claim moves the rank bar";

    menu->bBack->Click();
    EXPECT_FALSE(menu->IsDisplayed());
}

TEST(ChallengeCatalogueCheck, EveryFaultyEntryIsReportedWithItsFieldAndLeftOut) {
    struct Case {
        const char* name;
        ChallengeCatalogue::Entry entry;
        // Matched as the text that follows the catalogue's file name in the log message.
        const char* report;  // "" when the entry is kept
    };
    // The fixed first entry is WIN_3, so the entry under test has index 1 in each report, and the
    // case named "twice" clashes with it. RANKEXP is refused because claims are stored under the
    // challenge's name, which would collide with a key already in use.
    const Case cases[] = {
        {"sound", {"WIN_4", "Win four", ChallengeCounters::WINS, 4, 10}, ""},
        {"zero target", {"FREE", "", ChallengeCounters::WINS, 0, 10}, ""},
        {"no name", {"", "Win", ChallengeCounters::WINS, 1, 10}, "challenges[1].name: empty"},
        {"twice", {"WIN_3", "Again", ChallengeCounters::WINS, 5, 10}, "challenges[1].name: 'WIN_3' is used"},
        {"a store key", {"RANKEXP", "", ChallengeCounters::WINS, 5, 10}, "challenges[1].name: 'RANKEXP' is a key"},
        {"unknown counter", {"X", "", "JUMPS", 5, 10}, "challenges[1].targetChallenge: 'JUMPS' is no counter"},
        {"negative target", {"Y", "", ChallengeCounters::WINS, -1, 10}, "challenges[1].targetCounter: -1 is below 0"},
        {"negative reward", {"Z", "", ChallengeCounters::WINS, 1, -5}, "challenges[1].addExpAmount: -5 is below 0"},
    };
    for (const Case& c : cases) {
        LogCapture log("progression");
        ChallengeCatalogue catalogue;
        catalogue.challenges = {{"WIN_3", "Win three", ChallengeCounters::WINS, 3, 10}, c.entry};
        const auto kept = CheckChallenges(catalogue, "Progression/Challenges.json");
        // An empty report string starts with a zero character, so the condition is false and both
        // entries must be kept; otherwise just the sound first one is left.
        EXPECT_EQ(kept.size(), *c.report ? 1u : 2u) << c.name;
        if (*c.report) {
            // One fault gives one message. Asserted because the next check reads that message.
            ASSERT_EQ(log.Messages().size(), 1u) << c.name;
            EXPECT_NE(log.Messages()[0].find(std::string("Progression/Challenges.json: ") + c.report), std::string::npos)
                << c.name << ": " << log.Messages()[0];
        } else {
            EXPECT_TRUE(log.Messages().empty()) << c.name;
            // The entry named FREE has no title, so the check itself must have filled it in.
            EXPECT_EQ(kept[1].title.empty(), false) << c.name << ": a missing title shows the name";
        }
    }
}

TEST(ChallengeCounterKeeping, TheGameCountsLevelsWinsBossWinsRivalsAndPossessionsAsTheyHappen) {
    EntityWorld w;
    ash::Node* node = w.scene.CreateNode("Counters");
    // Added before the level is built and played, so it is in place when the first event happens.
    node->AddComponent<ChallengeCounters>();
    w.BuildLevel();
    w.Frames(2);
    Monster& monster = w.SpawnMonster({1.f, 1.f, 0.f});
    // Two rivals, one killed during play and one after the win, so the expected count of 1 shows
    // that the second is ignored.
    EnemyGhost& rival = w.SpawnRival({10.f, 1.f, 10.f});
    EnemyGhost& other = w.SpawnRival({-10.f, 1.f, 10.f});
    w.Play();
    w.Frames(4);
    // Confirms that the possession really happened; otherwise a count of 0 below could come from
    // the setup instead of the counter.
    ASSERT_EQ(w.player->playerGhost()->currentMonster(), &monster);
    rival.Kill();
    w.Frames(2);
    // Set before the win, which then counts both as a win and as a boss win.
    w.game->SetIsBossMap(true);
    w.game->Win();
    other.Kill();  // after the level ended: not the player's doing
    w.Frames(2);
    // Takes the key by name and reads the stored value afresh on each call.
    auto count = [&](const char* key) { return w.data->GetChallenge(key); };
    EXPECT_EQ(count(ChallengeCounters::LEVELS_PLAYED), 1);
    EXPECT_EQ(count(ChallengeCounters::POSSESSIONS), 1);
    EXPECT_EQ(count(ChallengeCounters::RIVALS_KILLED), 1);
    EXPECT_EQ(count(ChallengeCounters::WINS), 1);
    EXPECT_EQ(count(ChallengeCounters::BOSS_WINS), 1);

    w.data->SetChallenge(ChallengeCounters::WINS, INT_MAX);
    // Going home and playing again begins a new level, so the second win is counted in its own
    // right. Adding 1 to the largest int would overflow, so the counter has to stop there.
    w.game->SetState(Game::States::Home);
    w.Play();
    w.game->Win();
    EXPECT_EQ(count(ChallengeCounters::WINS), INT_MAX) << "a counter holds at the largest int";
}

}  // namespace
}  // namespace Kestrune::test

