/*
 * Loads data assets from JSON through their field tables and checks the values, the defaults and
 * the messages for bad input. A bad field is logged with its file and field path and keeps its
 * default, while the rest of the asset still loads, so these tests check the object and the log
 * together. One test also writes an asset back to JSON and reads it again under another path. Each
 * test builds its own Resources, over the fixture files or over a temporary folder.
 */
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "tests/engine/resources/TempDir.h"
#include "tests/engine/resources/TestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

TEST(DataAssets, LoadFromTheirFieldTables) {
    LogCapture log;
    Resources resources({FixtureRoot()});
    RegisterTestTypes(resources);
    auto goblin = resources.Load<MonsterData>("Data/Monsters/Goblin");
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->title, "Goblin");
    EXPECT_EQ(goblin->hp, 12);
    // Exact comparison works here because 2.5, like the tint components below, has an exact binary
    // representation.
    EXPECT_EQ(goblin->speed, 2.5f);
    EXPECT_EQ(goblin->mood, Mood::Sleepy);
    EXPECT_EQ(goblin->tint, glm::vec4(0.5f, 1.f, 0.25f, 1.f));
    EXPECT_THAT(goblin->tags, ElementsAre("small", "green"));
    EXPECT_EQ(goblin->stats.level, 2);
    EXPECT_EQ(goblin->stats.armour, 0.f);
    ASSERT_TRUE(goblin->evolvesInto);
    // A reference field is filled through the same cache as a direct load, so both must give the
    // same object and not just equal contents.
    EXPECT_EQ(goblin->evolvesInto.asset, resources.Load<MonsterData>("Data/Monsters/Hobgoblin"));
    EXPECT_EQ(goblin->evolvesInto->mood, Mood::Angry) << "enum by number";
    EXPECT_EQ(resources.ErrorCount(), 0u) << log.Text();
}

TEST(DataAssets, WrittenBackTheyLoadTheSame) {
    // Works on a copy of the fixtures, so the file written below never lands among the originals,
    // while the asset Goblin refers to can still be found.
    TempDir dir(FixtureRoot());
    Resources resources({dir.Path()});
    RegisterTestTypes(resources);
    auto goblin = resources.Load<MonsterData>("Data/Monsters/Goblin");
    ASSERT_NE(goblin, nullptr);
    // The copy sits in a different folder from Goblin. Its reference to Hobgoblin still resolves
    // because asset paths start at the root, not at the file that holds them.
    dir.Write("Data/Copy.json", json::ToJson(*goblin));
    LogCapture log;
    auto copy = resources.Load<MonsterData>("Data/Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(resources.ErrorCount(), 0u) << log.Text();
    // Comparing the written text covers every field that is serialised, including ones added later
    // that the checks below do not name.
    EXPECT_EQ(json::ToJson(*copy), json::ToJson(*goblin));
    EXPECT_EQ(copy->mood, Mood::Sleepy);
    EXPECT_EQ(copy->tint, goblin->tint);
    EXPECT_EQ(copy->evolvesInto.asset, goblin->evolvesInto.asset) << "asset fields keep their paths";
}

TEST(DataAssets, MissingFieldsKeepDefaultsAndBadOnesAreReported) {
    LogCapture log;
    Resources resources({FixtureRoot()});
    RegisterTestTypes(resources);
    auto partial = resources.Load<MonsterData>("Data/Partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->title, "Partial");
    EXPECT_EQ(partial->hp, 10);
    EXPECT_EQ(partial->speed, 4.f) << "an integer is a fine float";
    EXPECT_EQ(partial->tint, glm::vec4(0.f, 1.f, 0.f, 1.f)) << "#RRGGBB has full alpha";
    // The bad element at index 1 becomes an empty string instead of being removed, so "fine" keeps
    // index 2.
    EXPECT_THAT(partial->tags, ElementsAre("ok", "", "fine"));
    EXPECT_EQ(partial->stats.level, 3);
    EXPECT_EQ(partial->mood, Mood::Calm);
    EXPECT_FALSE(partial->evolvesInto);

    for (const char* expected : {
             "Data/Partial.json: hp: expected number, got string",
             "Data/Partial.json: colour: unknown field (fields: title, hp, speed, mood, tint, tags, stats, "
             "evolvesInto)",
             "Data/Partial.json: tags[1]: expected string, got number",
             "Data/Partial.json: stats.luck: unknown field (fields: level, armour)",
             "Data/Partial.json: mood: unknown value 'Furious' (known: Calm, Angry, Sleepy)",
         })
        EXPECT_TRUE(log.Contains(expected)) << expected << "\n" << log.Text();
    // Five messages are expected above and five errors are counted, so an extra, unlisted error
    // would fail here.
    EXPECT_EQ(resources.ErrorCount(), 5u) << log.Text();
}

TEST(DataAssets, CannotReferToSceneObjects) {
    LogCapture log;
    Resources resources({FixtureRoot()});
    auto loot = resources.Load<LootTable>("Data/Loot");
    ASSERT_NE(loot, nullptr) << "registered on first use";
    ASSERT_EQ(loot->entries.size(), 1u);
    // Only the `spot` field is refused; the entry that holds it stays in the list with its other
    // values.
    EXPECT_EQ(loot->entries[0].item, "coin");
    EXPECT_TRUE(log.Contains("Data/Loot.json: entries[0].spot: references to scene objects are not allowed here"))
        << log.Text();
}

TEST(DataAssets, NumbersOutOfRangeOrNotWhole) {
    struct Case {
        const char* json;
        const char* error;  // nullptr: accepted
        int hp;
    };
    // The cases sit on the edges of int32: -2147483648 is the smallest value and is accepted,
    // while 2147483648 is one above the largest. 18446744073709551615 is 2^64 - 1, which would
    // turn into -1 if it were simply cut to 32 bits. 1e300 is far above the largest float, about
    // 3.4e38. 3.0 passes because its fraction is zero. Where the value is refused, or the case
    // sets another field, hp stays at its default of 10.
    const Case cases[] = {
        {R"({"hp": 3.0})", nullptr, 3},
        {R"({"hp": -2147483648})", nullptr, -2147483648},
        {R"({"hp": 3.5})", "Data/Case.json: hp: expected integer, got a number with a fraction", 10},
        {R"({"hp": 2147483648})", "Data/Case.json: hp: number out of range for int32", 10},
        {R"({"hp": 18446744073709551615})", "Data/Case.json: hp: number out of range for int32", 10},
        {R"({"speed": 1e300})", "Data/Case.json: speed: number out of range for float", 10},
        {R"({"hp": true})", "Data/Case.json: hp: expected number, got boolean", 10},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        dir.Write("Data/Case.json", c.json);
        LogCapture log;
        // Built anew for each case: the path is always Data/Case, so a shared cache would return
        // the asset of the first case and ignore the rewritten file.
        Resources resources({dir.Path()});
        auto data = resources.Load<MonsterData>("Data/Case");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->hp, c.hp);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        } else {
            // An accepted value must be silent as well as correct, so the log has to be empty and
            // not merely free of one message.
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
        }
    }
}

}  // namespace
}  // namespace ash::test
