/*
 * Feeds unusable rewards, bonuses and chest room counts to the code that validates them, and
 * checks both what survives and what is reported. Most table tests build entries in memory and
 * call Validate, which removes bad entries from the table itself and returns the problems as text.
 * One test starts from files instead, so the loader's messages and the later Validate are seen
 * together. The last test sets counts on an inactive ChestManager, which corrects them when its
 * node is activated.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "game/core/GameTypes.h"
#include "game/progression/BonusTable.h"
#include "game/progression/ChestManager.h"
#include "game/progression/ChestRewardTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using Reward = ChestRewardTable::Entry;
using BonusEntry = BonusTable::Entry;

std::vector<std::string> Titles(const std::vector<Reward>& rewards) {
    std::vector<std::string> titles;
    for (const Reward& r : rewards) titles.push_back(r.title);
    return titles;
}

// Being reported and being dropped are different things here. "ok" and "top" have no icon and are
// named for it, yet they stay. An entry dropped for its title or coins gets only that one message,
// although its icon is missing as well.
TEST(ChestRewardTableTest, EntriesTheRoomCannotGiveAreDroppedAndReportedByFileAndField) {
    ChestRewardTable table;
    // The coin limits are tried on both sides: MAX_COINS is kept, while MAX_COINS + 1 and 0 are
    // refused.
    table.rewards = {{"ok", {}, 50}, {"", {}, 10}, {"none", {}, 0}, {"huge", {}, ChestRewardTable::MAX_COINS + 1},
                     {"top", {}, ChestRewardTable::MAX_COINS}};
    table.uniqueReward = Reward{"jackpot", {}, -5};
    const std::vector<std::string> problems = table.Validate("Progression/ChestRewards.json");
    EXPECT_EQ(Titles(table.rewards), (std::vector<std::string>{"ok", "top"}));
    EXPECT_FALSE(table.uniqueReward) << "a broken special reward is not kept for the last chest";
    // The indices are positions before anything was removed: "top" is reported as rewards[4]
    // although it ends up second in the table.
    const std::vector<std::string> expected = {
        "rewards[0].icon", "rewards[1].title", "rewards[2].coins", "rewards[3].coins", "rewards[4].icon",
        "uniqueReward.coins"};
    // Stops the test on a different count, since the loop indexes both lists together.
    ASSERT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
    for (size_t i = 0; i < expected.size(); ++i) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The colon keeps a longer field name from matching.
        EXPECT_EQ(problems[i].rfind("Progression/ChestRewards.json: " + expected[i] + ":", 0), 0u) << problems[i];
    }
}

TEST(ChestRewardTableTest, ATableWithNothingToGiveSaysSo) {
    ChestRewardTable table;
    // The empty title costs the table its only entry, which leads to the summary message checked
    // last.
    table.rewards = {{"", {}, 5}};
    const std::vector<std::string> problems = table.Validate("R.json");
    EXPECT_TRUE(table.rewards.empty());
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back(), "R.json: rewards: no reward to give; no chest room is offered");
}

TEST(BonusTableTest, BonusesThatCannotWorkAreDroppedAndReportedByFileAndField) {
    struct Case {
        const char* name;
        BonusEntry entry;
        const char* field;  // "" when kept
    };
    // The order matters. A row's position is also the index expected in its report, and "second
    // key" is only a duplicate because the first row has already taken BEAR.
    const Case cases[] = {
        {"log-only kind", {"BEAR", "Bear", {}, 0, {}}, ""},
        {"empty key", {"", "Bear", {}, 0, {}}, "key"},
        {"small letters", {"bear", "Bear", {}, 0, {}}, "key"},
        {"too long", {std::string(BonusTable::MAX_KEY_LENGTH + 1, 'A'), "Bear", {}, 0, {}}, "key"},
        {"second key", {"BEAR", "Hotdog", {}, 0, {}}, "key"},
        {"unknown kind", {"CAT", "Cat", {}, 0, {}}, "kind"},
        {"monster without template", {"EXTRA", "Monster", {}, 0, {"Monsters/Nowhere", nullptr}}, "monsterPrefab"},
        {"negative cost", {"DOG", "Hotdog", {}, -1, {}}, "cost"},
    };
    BonusTable table;
    for (const Case& c : cases) table.bonuses.push_back(c.entry);
    const std::vector<std::string> problems = table.Validate("Progression/Bonuses.json");
    ASSERT_EQ(table.bonuses.size(), 1u);
    EXPECT_EQ(table.bonuses[0].key, "BEAR");
    size_t dropped = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // For the kept row the field is empty, which makes the prefix "bonuses[0].:"; no message
        // is expected to start like that, so reported stays false.
        const std::string at = "Progression/Bonuses.json: bonuses[" + std::to_string(i) + "].";
        // The word "dropped" is required as well as the prefix, so a mere remark about the field
        // does not count.
        const bool reported = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.rfind(at + cases[i].field + ":", 0) == 0 && p.find("dropped") != std::string::npos;
        });
        EXPECT_EQ(reported, *cases[i].field != '\0') << cases[i].name << "\n" << ::testing::PrintToString(problems);
        dropped += reported;
    }
    // Eight rows, of which only the first is kept, so seven must be dropped.
    EXPECT_EQ(dropped, std::size(cases) - 1);
}

// A broken file still loads what it can: the loader names the file and the field of a value of the wrong
// kind, and the table then drops what is left unusable.
TEST(ProgressionTablesTest, MalformedFilesAreReportedWithTheirFileAndField) {
    TempDir folder;
    // "many" is no number, so the loader reports rewards[0].coins and A is left without a usable
    // amount. Validate then drops A, and B with its 7 coins remains.
    folder.Write("Progression/ChestRewards.json",
                 R"({"rewards": [{"title": "A", "coins": "many"}, {"title": "B", "coins": 7}]})");
    folder.Write("Progression/Bonuses.json", R"({"bonuses": [{"key": "X", "kind": 3}, {"key": "Y", "kind": "Bear"}]})");
    folder.Write("Progression/Broken.json", R"({"rewards": [)");
    ash::Application app;
    ash::Resources resources{app, ash::Resources::Settings{.root = folder.Path()}};
    RegisterGameTypes(resources);
    LogCapture log("resources");

    auto rewards = resources.Load<ChestRewardTable>("Progression/ChestRewards");
    ASSERT_TRUE(rewards);
    // Validate edits the table it is called on, so it works on a copy and the loaded table stays
    // as it was read.
    ChestRewardTable chest = *rewards;
    chest.Validate("Progression/ChestRewards.json");
    EXPECT_EQ(Titles(chest.rewards), (std::vector<std::string>{"B"}));
    EXPECT_EQ(log.Count("Progression/ChestRewards.json: rewards[0].coins"), 1u) << log.Text();

    auto bonuses = resources.Load<BonusTable>("Progression/Bonuses");
    ASSERT_TRUE(bonuses);
    BonusTable table = *bonuses;
    table.Validate("Progression/Bonuses.json");
    ASSERT_EQ(table.bonuses.size(), 1u);
    EXPECT_EQ(table.bonuses[0].key, "Y");
    EXPECT_EQ(log.Count("Progression/Bonuses.json: bonuses[0].kind"), 1u) << log.Text();

    // A value of the wrong kind still gives a table, but text that does not parse gives none.
    EXPECT_FALSE(resources.Load<ChestRewardTable>("Progression/Broken"));
    EXPECT_EQ(log.Count("Progression/Broken.json: malformed JSON"), 1u) << log.Text();
}

}  // namespace
}  // namespace Kestrune::test

namespace Kestrune::test {
namespace {

TEST(ChestRoomTuningTest, CountsOutOfRangeAreReportedAndHeldToWorkingValues) {
    struct Case {
        int interval, chests, free;
        int wantInterval, wantChests, wantFree;
        size_t errors;
    };
    // Each row lists the three counts set, the three wanted and the number of complaints. The free
    // count is held to the number of chests: 5 free of 3 becomes 3. With 0 chests the count rises
    // to 1, and 0 free is already in range, so one message is enough.
    const Case cases[] = {
        {2, 3, 1, 2, 3, 1, 0},
        {0, 3, 1, 1, 3, 1, 1},
        {2, 0, 0, 2, 1, 0, 1},
        {2, 100, 1, 2, ChestManager::MAX_CHESTS, 1, 1},
        {2, 3, -1, 2, 3, 0, 1},
        {2, 3, 5, 2, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " " << c.chests << " " << c.free);
        PrefsScope prefs;
        ash::Application app;
        prefs.Wire(app.GetScene());
        ash::Node* node = app.GetScene().CreateNode("ChestRoom");
        // The component must not start before its counts are set. Activation further down is what
        // makes it correct them, so the log capture has to be in place by then.
        node->SetActive(false);
        auto* room = node->AddComponent<ChestManager>();
        room->_levelInterval = c.interval;
        room->_chestCount = c.chests;
        room->_freeCount = c.free;
        LogCapture log("game");
        node->SetActive(true);
        EXPECT_EQ(room->_levelInterval, c.wantInterval);
        EXPECT_EQ(room->ChestCount(), c.wantChests);
        EXPECT_EQ(room->_freeCount, c.wantFree);
        EXPECT_EQ(log.Count("chest room: _"), c.errors) << log.Text();
    }
}

}  // namespace
}  // namespace Kestrune::test
