/*
 * Pins how the game's saved values are read, written and repaired. Calls go in through DataManager
 * and the tests also look into the PrefStore beneath it, so returned values and exact stored keys
 * are both checked. DataManager adds the suffix 1 to its keys, while modules write theirs bare
 * into the same store. Tests that expect a report open a LogCapture before the first read of the
 * bad value, because that read both reports and replaces it.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/DataManager.h"
#include "game/core/GameServices.h"
#include "game/core/JsonUtilityArray.h"
#include "game/base/Module.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace Kestrune::test {
namespace {

/// A bare-keyed component, as the coin and bonus modules are.
class Keys : public Module {
    ASH_COMPONENT(Keys)
};

// Declaration order matters here. The preferences come first because the store reference and the
// wiring of the context use them, and the context is installed before the two components are
// created. Destruction runs in reverse, so the application goes away before the preferences it was
// wired to.
class DataStoreTest : public ::testing::Test {
protected:
    PrefsScope prefs;
    ash::PrefStore& store = prefs.Store();
    ash::Application app;
    GameContext& context = prefs.Wire(InstallGameContext(app.GetScene()));
    DataManager* data = app.GetScene().CreateNode("Data")->AddComponent<DataManager>();
    Module* keys = app.GetScene().CreateNode("Keys")->AddComponent<Keys>();
};

// Nothing has been stored yet, so these are the fallbacks for missing keys. Levels count from 1,
// while the monster index and rank experience start at 0.
TEST_F(DataStoreTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_EQ(data->BossLevel(), 1);
    EXPECT_EQ(data->PlayerMonsterIndex(), 1);
    EXPECT_EQ(data->GetMonsterUnlock(), 0.f);
    EXPECT_EQ(data->GetMonsterIndex(), 0);
    EXPECT_EQ(data->GetRankExp(), 0);
    EXPECT_EQ(data->GetCamZoom(), 25.f);
    EXPECT_EQ(data->GetPseudo(), "Player");
    EXPECT_EQ(data->GetNumCharacter(), -1);
    EXPECT_TRUE(data->MonstersData().monsters.empty());
}

// Each operation writes exactly one stored key: its text followed by "1".
TEST_F(DataStoreTest, EveryOperationWritesItsKeyTextWithTheVersionSuffix) {
    struct Case {
        const char* storedKey;
        std::function<void(DataManager&)> write;
        std::function<bool(const ash::PrefStore&)> holds;
    };
    // The expected numbers start from an empty store: level 1 steps to 2, rank experience is 0 +
    // 40 + 2 = 42, and 0.75 + 0.5 = 1.25 shows that the unlock value may pass 1. These fractions
    // are exact in binary, so comparing floats with == holds.
    const Case cases[] = {
        {"LEVEL1", [](DataManager& d) { EXPECT_EQ(d.NextLevel(), 2); },
         [](const ash::PrefStore& s) { return s.GetInt("LEVEL1") == 2; }},
        {"BOSSLEVEL1", [](DataManager& d) { d.SetBossLevel(3); },
         [](const ash::PrefStore& s) { return s.GetInt("BOSSLEVEL1") == 3; }},
        {"SKILLINDEX1", [](DataManager& d) { d.SetMonsterIndex(2); },
         [](const ash::PrefStore& s) { return s.GetInt("SKILLINDEX1") == 2; }},
        {"SKILLUNLOCK1", [](DataManager& d) { d.AddMonsterUnlock(0.75f); d.AddMonsterUnlock(0.5f); },
         [](const ash::PrefStore& s) { return s.GetFloat("SKILLUNLOCK1") == 1.25f; }},
        {"RANKEXP1", [](DataManager& d) { d.AddRankExp(40); d.AddRankExp(2); },
         [](const ash::PrefStore& s) { return s.GetInt("RANKEXP1") == 42; }},
        {"CAMSAVEDZOOM1", [](DataManager& d) { d.SetCamZoom(31.5f); },
         [](const ash::PrefStore& s) { return s.GetFloat("CAMSAVEDZOOM1") == 31.5f; }},
        {"PSEUDO1", [](DataManager& d) { d.SetPseudo("Wisp"); },
         [](const ash::PrefStore& s) { return s.GetString("PSEUDO1") == "Wisp"; }},
        {"NUMCHARACTER31", [](DataManager& d) { d.UnlockNumCharacter(3); },
         [](const ash::PrefStore& s) { return s.GetInt("NUMCHARACTER31") == 1; }},
        {"Kill 10 ghosts1", [](DataManager& d) { d.AddChallengeAmount("Kill 10 ghosts", 4); },
         [](const ash::PrefStore& s) { return s.GetInt("Kill 10 ghosts1") == 4; }},
        {"MONSTERSDATA1",
         [](DataManager& d) { d.SetMonstersData(MonstersData{{{1, 0, true, 0.f}}}); },
         [](const ash::PrefStore& s) {
             // The whole text is compared, so field order, spacing and the form of 0.0 are part of
             // the stored format.
             return s.GetString("MONSTERSDATA1") == R"({"monsters":[{"id":1,"level":0,"isUnlocked":true,"xp":0.0}]})";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedKey);
        store.DeleteAll();
        c.write(*data);
        EXPECT_TRUE(c.holds(store));
        // Dropping the last character takes the suffix off again: LEVEL1 gives LEVEL, and
        // NUMCHARACTER31 gives NUMCHARACTER3, where the 3 is the character's number.
        const std::string bare = std::string(c.storedKey).substr(0, std::string(c.storedKey).size() - 1);
        EXPECT_FALSE(store.HasKey(bare)) << "the bare key text is never stored";
    }
}

TEST_F(DataStoreTest, LevelStepsAndCharacterUnlocks) {
    EXPECT_EQ(data->PrevLevel(), 1) << "never below the first level";
    EXPECT_EQ(data->NextLevel(), 2);
    EXPECT_EQ(data->NextLevel(), 3);
    EXPECT_EQ(data->PrevLevel(), 2);

    // The order of these checks matters: the question about character 2 is what stores the entry
    // for character 0, which the next line looks for.
    EXPECT_FALSE(data->IsUnlockNumCharacter(2));
    EXPECT_TRUE(store.HasKey("NUMCHARACTER01")) << "asking unlocks character 0";
    EXPECT_TRUE(data->IsUnlockNumCharacter(0));
    data->SetBoolClaimed("CHALLENGE_A_CLAIMED");
    EXPECT_EQ(data->GetBoolClaimed("CHALLENGE_A_CLAIMED"), 1);
    EXPECT_EQ(data->GetBoolClaimed("CHALLENGE_B_CLAIMED"), 0);
}

TEST_F(DataStoreTest, BooleansAreTrueOnlyForOne) {
    for (int stored : {0, 1, 2, -1}) {
        // The value goes straight into the store under the suffixed key, because a bool passed to
        // SetBool cannot stand for 2 or -1.
        store.SetInt("FLAG1", stored);
        EXPECT_EQ(data->GetBool("FLAG", false), stored == 1) << stored;
    }
    data->SetBool("FLAG", true);
    EXPECT_EQ(store.GetInt("FLAG1"), 1);
}

TEST_F(DataStoreTest, ModuleAndStoreKeysDoNotMeet) {
    keys->SetInt("LEVEL", 7);
    EXPECT_EQ(data->GetLevel(), 1);
    data->NextLevel();
    EXPECT_EQ(keys->GetInt("LEVEL", 0), 7);
    // Modules use the key as given. Spelling out the suffix therefore reaches the entry that
    // NextLevel has just set to 2.
    EXPECT_EQ(keys->GetInt("LEVEL1", 0), 2);
    EXPECT_EQ(keys->GetString("ABSENT", "fallback"), "fallback");
}

// Counters at the 32-bit limit hold there instead of wrapping; values no game state can have (a negative
// level, a claimed flag of 7) read as the default, are reported once and are replaced in the store.
TEST_F(DataStoreTest, StoredIntegersStayWithinWhatTheGameCanUse) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        const char* storedKey;
        int stored;
        std::function<int(DataManager&)> act;
        int expected;
        bool reported;
    };
    // Two kinds of correction are told apart. Arithmetic that would leave the range is clamped
    // silently: kMax - 3 plus 10 stops at kMax, and 4 minus 10 stops at 0. A stored value that is
    // itself unusable is logged and read as the default, so a win on kMin counts from level 1 and
    // returns 2.
    const Case cases[] = {
        {"a win at the last level", "LEVEL1", kMax, [](DataManager& d) { return d.NextLevel(); }, kMax, false},
        {"a boss win at the last boss level", "BOSSLEVEL1", kMax, [](DataManager& d) { return d.NextBossLevel(); },
         kMax, false},
        {"rank experience near the limit", "RANKEXP1", kMax - 3,
         [](DataManager& d) { d.AddRankExp(10); return d.GetRankExp(); }, kMax, false},
        {"a challenge near the limit", "KILLS1", kMax - 1,
         [](DataManager& d) { d.AddChallengeAmount("KILLS", 5); return d.GetChallenge("KILLS"); }, kMax, false},
        {"experience taken below zero", "RANKEXP1", 4, [](DataManager& d) { d.AddRankExp(-10); return d.GetRankExp(); },
         0, false},
        {"a negative level", "LEVEL1", -5, [](DataManager& d) { return d.GetLevel(); }, 1, true},
        {"level zero", "LEVEL1", 0, [](DataManager& d) { return d.GetLevel(); }, 1, true},
        {"the lowest boss level", "BOSSLEVEL1", kMin, [](DataManager& d) { return d.BossLevel(); }, 1, true},
        {"a win after a negative level", "LEVEL1", kMin, [](DataManager& d) { return d.NextLevel(); }, 2, true},
        {"a negative monster index", "SKILLINDEX1", -1, [](DataManager& d) { return d.GetMonsterIndex(); }, 0, true},
        {"a claimed flag of 7", "CHEST1", 7, [](DataManager& d) { return d.GetBoolClaimed("CHEST"); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        store.SetInt(c.storedKey, c.stored);
        LogCapture log("game");
        EXPECT_EQ(c.act(*data), c.expected);
        EXPECT_EQ(log.Count(c.storedKey), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(store.GetInt(c.storedKey), c.stored) << "the unusable value is replaced";
            // The second run is there for its log output. Its result is not compared because it
            // may differ: the win after a negative level would now go from 2 to 3.
            c.act(*data);
            EXPECT_EQ(log.Count(c.storedKey), 1u) << "reported once";
        }
    }
}

TEST_F(DataStoreTest, MonsterRecordsRoundTripInOrder) {
    MonstersData written;
    // The ids are out of numeric order so that sorting on the way through would show. The
    // fractions are exact in binary, which lets xp be compared for equality.
    written.monsters = {{3, 2, true, 12.5f}, {1, 0, false, 0.f}, {7, 9, true, 0.25f}};
    data->SetMonstersData(written);
    const MonstersData read = data->MonstersData();
    ASSERT_EQ(read.monsters.size(), 3u);
    for (size_t i = 0; i < read.monsters.size(); ++i) {
        EXPECT_EQ(read.monsters[i].id, written.monsters[i].id);
        EXPECT_EQ(read.monsters[i].level, written.monsters[i].level);
        EXPECT_EQ(read.monsters[i].isUnlocked, written.monsters[i].isUnlocked);
        EXPECT_EQ(read.monsters[i].xp, written.monsters[i].xp);
    }
}

// A damaged stored record is reported once, read as far as it goes, rewritten clean, and nothing else in
// the store changes.
TEST_F(DataStoreTest, DamagedRecordIsReportedOnceAndReplacedWithoutTouchingOtherKeys) {
    struct Case {
        const char* name;
        const char* stored;
        size_t monstersRead;
    };
    // This string has to outlive the table below, which keeps just a pointer to its characters.
    const std::string deep = R"({"monsters":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Broken structure costs the whole list, while a field of the wrong kind costs no record: the
    // entry with a text id still counts, giving 2. Where a second record follows, the first list
    // is empty, so a count of 1 would mean the second had been read.
    const Case cases[] = {
        {"nested past the reader's limit", deep.c_str(), 0},
        {"a second record after the first", R"({"monsters":[]}{"monsters":[{"id":1}]})", 0},
        {"truncated text", R"({"monsters":[{"id":1,"lev)", 0},
        {"not JSON at all", "garbage", 0},
        {"an array at the top", "[1,2,3]", 0},
        {"a field of the wrong kind", R"({"monsters":[{"id":"one","level":2},{"id":2}]})", 2},
        {"the list of the wrong kind", R"({"monsters":{"id":1}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        data->NextLevel();
        store.SetString("PSEUDO1", "Keep me");
        store.SetString("MONSTERSDATA1", c.stored);
        LogCapture log("data");

        const MonstersData first = data->MonstersData();
        EXPECT_EQ(first.monsters.size(), c.monstersRead);
        // This read meets the text that the first one wrote back, so it must find the same number
        // of records and log nothing more.
        const MonstersData second = data->MonstersData();
        EXPECT_EQ(second.monsters.size(), c.monstersRead);
        EXPECT_EQ(log.Count("MONSTERSDATA1"), 1u) << "reported once, not on every read";

        const std::string repaired = store.GetString("MONSTERSDATA1");
        MonstersData reparsed;
        EXPECT_TRUE(ash::json::FromJson(repaired, reparsed).Ok()) << repaired;
        EXPECT_EQ(store.GetInt("LEVEL1"), 2);
        EXPECT_EQ(store.GetString("PSEUDO1"), "Keep me");
    }
}

// A hostile store: 10 MB in a record that the reader stops in. The report names the key and quotes a bounded
// piece of the value, not the value.
TEST_F(DataStoreTest, AHugeDamagedRecordIsReportedInABoundedLine) {
    const std::string huge(10 * 1024 * 1024, 'x');
    // The first text starts as a valid record and breaks off inside a huge string; the second is
    // wrong from its first character. Both stopping points have to give a short report.
    for (const std::string& stored : {"{\"monsters\":[{\"id\":\"" + huge, huge}) {
        store.SetString("MONSTERSDATA1", stored);
        LogCapture log("data");
        EXPECT_TRUE(data->MonstersData().monsters.empty());
        ASSERT_EQ(log.Count("MONSTERSDATA1"), 1u);
        // The margin of 100 bytes leaves room beyond the message limit, and a failure prints at
        // most 300 characters of the line to keep the output readable.
        EXPECT_LT(log.Messages()[0].size(), ash::log::kMaxMessageBytes + 100) << log.Messages()[0].substr(0, 300);
    }
}

TEST_F(DataStoreTest, DeleteAllOnlyWhenForced) {
    data->NextLevel();
    keys->SetInt("COINS", 5);
    data->DeleteAll(false);
    EXPECT_EQ(data->GetLevel(), 2);
    data->DeleteAll(true);
    EXPECT_EQ(data->GetLevel(), 1);
    EXPECT_FALSE(store.HasKey("COINS")) << "every scheme's keys go";
}

TEST_F(DataStoreTest, ArrayBridgeKeepsBareArrays) {
    using Monster = MonstersData::MonsterData;
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<Monster>{}), "[]");
    EXPECT_TRUE(JsonUtilityArray::FromJson<Monster>("[]").empty());
    const std::vector<Monster> two{{1, 2, true, 0.5f}, {3, 4, false, 0.f}};
    const std::string text = JsonUtilityArray::ToJson(two);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
    const std::vector<Monster> back = JsonUtilityArray::FromJson<Monster>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].id, 3);
    // Unreadable text gives an empty vector, the same result as an empty array, so the returned
    // value alone does not tell the two apart.
    EXPECT_TRUE(JsonUtilityArray::FromJson<Monster>("not an array").empty());
    // Whatever follows the array is refused, not read as more of it.
    EXPECT_TRUE(JsonUtilityArray::FromJson<Monster>(R"([{"id":1}],"data":[{"id":7},{"id":8}])").empty());
    // One bracket too many is enough to lose the valid first element as well.
    EXPECT_TRUE(JsonUtilityArray::FromJson<Monster>(R"([{"id":1}]])").empty());
}

}  // namespace
}  // namespace Kestrune::test
