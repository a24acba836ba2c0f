/*
 * Runs the headless demo on a private data folder and checks both the result it reports and what
 * it leaves on disk. One test runs it twice on the same folder, so the second run has to carry on
 * from the level, boss and win counters saved by the first. The other opens the preference file
 * itself through SQLite once the demo has returned, and checks the raw keys and two of their
 * values.
 */
#include "tests/game/core/GameTestSupport.h"

#include "game/core/HeadlessDemo.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

/// Every key the preference store file holds, with its text value (numbers as text).
std::map<std::string, std::string> StoredKeys(const std::filesystem::path& file) {
    std::map<std::string, std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return keys;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            // SQLite's text pointers hold only until the next step, so both columns are copied
            // into strings within the loop. A NULL value becomes an empty string.
            const auto* value = sqlite3_column_text(select, 1);
            keys[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
                value ? reinterpret_cast<const char*>(value) : "";
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return keys;
}

TEST(HeadlessDemoTest, FreshStorePlaysTheCatalogueInOrderAndPersistsAcrossARestart) {
    TempDir data;
    std::ostringstream narration;
    const HeadlessDemoResult first = RunHeadlessDemo({.dataDir = data.Path(), .wins = 6, .loseFirst = true,
                                                      .log = &narration});
    ASSERT_TRUE(first.ok) << narration.str();
    // The lost first level is rebuilt unchanged; then 0, 1, 2, 3, boss 0, 4, 5.
    EXPECT_EQ(first.levelsBuilt,
              (std::vector<std::string>{"Maps/Map0", "Maps/Map0", "Maps/Map1", "Maps/Map2", "Maps/Map3",
                                        "BossMaps/Map0", "Maps/Map4", "Maps/Map5"}));
    // Six wins take the level from 1 to 7; the loss adds a game started but no level. The fifth
    // win is on the boss level, so the boss counter goes from 1 to 2.
    EXPECT_EQ(first.levelAtStart, 1);
    EXPECT_EQ(first.levelAtEnd, 7);
    EXPECT_EQ(first.bossLevelAtEnd, 2);
    EXPECT_EQ(first.winSounds, 6u);
    EXPECT_EQ(first.loseSounds, 1u);
    EXPECT_EQ(first.launchCount, 1);
    EXPECT_EQ(first.gamesStarted, 7);
    EXPECT_EQ(first.levelsPlayed, 7);
    EXPECT_EQ(first.levelsWon, 6);

    // A new process on the same data folder carries on with level 7: 5, 6, then boss 1.
    const HeadlessDemoResult second = RunHeadlessDemo({.dataDir = data.Path(), .wins = 2, .loseFirst = false});
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.levelAtStart, 7);
    EXPECT_EQ(second.bossLevelAtStart, 2);
    // Two wins give three builds, because the boss of level 9 is built after the second win but
    // not played.
    EXPECT_EQ(second.levelsBuilt, (std::vector<std::string>{"Maps/Map5", "Maps/Map6", "BossMaps/Map1"}));
    EXPECT_EQ(second.launchCount, 2);
    EXPECT_EQ(second.levelsWon, 8);
}

// The stores' keys end in their version; modules (the coin wallet) keep bare keys of their own.
TEST(HeadlessDemoTest, EveryStoredKeyCarriesTheVersionSuffix) {
    TempDir data;
    ASSERT_TRUE(RunHeadlessDemo({.dataDir = data.Path(), .wins = 5}).ok);
    const auto keys = StoredKeys(data.Path() / "prefs.db");
    // StoredKeys returns an empty map when the file cannot be opened or queried, and the loop
    // below would pass on it without checking a key.
    ASSERT_FALSE(keys.empty()) << "the store file could not be read";
    const std::set<std::string> moduleKeys = {"COINS"};
    for (const auto& [key, value] : keys) EXPECT_TRUE(key.ends_with("1") || moduleKeys.contains(key)) << key;
    for (const char* expected : {"LEVEL1", "BOSSLEVEL1", "VX_PLAYER_LAUNCH_COUNT1", "VX_PLAYER_GAME_COUNT1",
                                 "LEVEL_PLAYED1", "LEVEL_WON1", "TIMESTAMP1", "MMP_EVENT_1_level_played1",
                                 "MMP_EVENT_3_level_reached1", "LANGUAGE1"})
        EXPECT_TRUE(keys.contains(expected)) << expected;
    // Five wins from level 1 end at level 6, and the fifth was the boss.
    EXPECT_EQ(keys.at("LEVEL1"), "6");
    EXPECT_EQ(keys.at("BOSSLEVEL1"), "2");
}

}  // namespace
}  // namespace Kestrune::test
