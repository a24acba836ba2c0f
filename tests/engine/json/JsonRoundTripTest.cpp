/*
 * Checks that records, arrays and maps written by ToJson have one exact compact text, and that
 * FromJson restores equal values from it. The expected strings fix the member order, the escaping
 * and the form of each kind of value, so a change in the output format shows up here. Other tests
 * cover reading that is more lenient than writing: members in another order, missing, unknown or
 * repeated. The last part checks, partly at compile time, which types count as records.
 */
#include "engine/json/Json.h"
#include "tests/engine/json/TestRecords.h"

#include <gtest/gtest.h>

namespace ash::json::test {
namespace {

// Every field differs from its default, so a member that is dropped in writing or reading cannot
// go unnoticed. The name mixes a quote, a backslash, control characters and a two-byte UTF-8
// letter.
Profile FilledProfile() {
    Profile p;
    p.name = "Gh\"ost\\ \n\t\x01 \xc3\xa9";
    p.coins = 9007199254740993;  // 2^53 + 1: lost if integers went through a double
    p.playTime = 12.5;
    p.element = Element::Stone;
    p.bestLevel = 13;
    // Given out of order on purpose or not, the entries are sorted by std::map, so boss comes
    // before kill_10 in the text.
    p.challenges = {{"kill_10", 4}, {"boss", 1}};
    p.tags = {"a", ""};
    p.roster.monsters = {{1, 0, true, 0.0f}, {2, 3, false, 0.1f}};
    p.grid = {{1, 2}, {}, {-3}};
    p.volume = 255;
    return p;
}

TEST(JsonRoundTrip, NestedRecordGivesExactCompactTextAndReadsBackEqual) {
    const Profile original = FilledProfile();
    const std::string text = ToJson(original);
    EXPECT_EQ(text,
              R"({"name":"Gh\"ost\\ \n\t\u0001 é","coins":9007199254740993,"playTime":12.5,"element":7,)"
              R"("bestLevel":13,"challenges":{"boss":1,"kill_10":4},"tags":["a",""],)"
              R"("roster":{"monsters":[{"id":1,"level":0,"isUnlocked":true,"xp":0.0},)"
              R"({"id":2,"level":3,"isUnlocked":false,"xp":0.1}]},"grid":[[1,2],[],[-3]],"volume":255})");

    Profile read;
    Result result = FromJson(text, read);
    EXPECT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(read, original);
}

TEST(JsonRoundTrip, DefaultsAndEmptyValues) {
    struct Case {
        const char* name;
        Profile value;
        const char* text;
    };
    // Name and tags have non-empty defaults, so empty values must be written out; leaving them off
    // would bring back "Player" and "new" on reading.
    Profile emptied;
    emptied.name.clear();
    emptied.tags.clear();
    const Case cases[] = {
        {"defaults", Profile{},
         R"({"name":"Player","coins":0,"playTime":0.0,"element":1,"bestLevel":null,"challenges":{},)"
         R"("tags":["new"],"roster":{"monsters":[]},"grid":[],"volume":100})"},
        {"emptied", emptied,
         R"({"name":"","coins":0,"playTime":0.0,"element":1,"bestLevel":null,"challenges":{},)"
         R"("tags":[],"roster":{"monsters":[]},"grid":[],"volume":100})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToJson(c.value), c.text);
        // Read over a differently filled record: every present member must overwrite it, and an
        // explicit null must clear the optional.
        Profile read = FilledProfile();
        EXPECT_TRUE(FromJson(c.text, read).Ok());
        EXPECT_EQ(read, c.value);
    }
}

// Writing the record again returns to declaration order, whatever order the text had.
TEST(JsonRoundTrip, MemberOrderInTheTextDoesNotMatterWhenReading) {
    MonsterData read;
    Result result = FromJson(R"({"xp":2.5,"isUnlocked":true,"level":4,"id":9})", read);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(read, (MonsterData{9, 4, true, 2.5f}));
    EXPECT_EQ(ToJson(read), R"({"id":9,"level":4,"isUnlocked":true,"xp":2.5})");
}

TEST(JsonRoundTrip, ArrayAndMapAtTheRoot) {
    EXPECT_EQ(ToJson(std::vector<MonsterData>{}), "[]");
    // Holds an element beforehand to show that reading an array replaces the contents and does not
    // append.
    std::vector<MonsterData> list{{1, 2, true, 3.0f}};
    EXPECT_TRUE(FromJson("[]", list).Ok());
    EXPECT_TRUE(list.empty());

    std::map<std::string, std::vector<int>> map{{"b", {1}}, {"a", {}}};
    const std::string text = ToJson(map);
    EXPECT_EQ(text, R"({"a":[],"b":[1]})");
    std::map<std::string, std::vector<int>> read;
    EXPECT_TRUE(FromJson(text, read).Ok());
    EXPECT_EQ(read, map);
}

// Absent members leave the target alone, so coins stays 50 and tags keeps its default. New array
// elements start from their defaults: {"id":3} gives level 0, false and xp 0.
TEST(JsonRoundTrip, MissingMembersKeepTheValuesAlreadyThere) {
    MonstersData empty;
    EXPECT_TRUE(FromJson("{}", empty).Ok());
    EXPECT_TRUE(empty.monsters.empty());

    MonstersData partial;
    EXPECT_TRUE(FromJson(R"({"monsters":[{"id":3},{}]})", partial).Ok());
    EXPECT_EQ(partial.monsters, (std::vector<MonsterData>{{3, 0, false, 0.0f}, {}}));

    Profile profile;
    profile.coins = 50;
    EXPECT_TRUE(FromJson(R"({"name":"Kes"})", profile).Ok());
    EXPECT_EQ(profile.name, "Kes");
    EXPECT_EQ(profile.coins, 50);
    EXPECT_EQ(profile.tags, std::vector<std::string>{"new"});
}

// Level with a capital comes after level, so a reader that ignored case would end up with 99 and
// not 2.
TEST(JsonRoundTrip, UnknownMembersAreIgnored) {
    MonsterData read;
    // Unknown members of any shape, and a name that differs only in case, are skipped.
    Result result = FromJson(R"({"id":1,"extra":{"deep":[1,[2,{"x":null}]]},"level":2,"Level":99,"xp":2.5})", read);
    EXPECT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(read, (MonsterData{1, 2, false, 2.5f}));
}

TEST(JsonRoundTrip, RepeatedKeyTakesTheLastValue) {
    MonsterData read;
    EXPECT_TRUE(FromJson(R"({"id":1,"id":2})", read).Ok());
    EXPECT_EQ(read.id, 2);
    std::map<std::string, int> map;
    EXPECT_TRUE(FromJson(R"({"k":1,"k":5})", map).Ok());
    EXPECT_EQ(map, (std::map<std::string, int>{{"k", 5}}));
}

// The writer does the replacing, because the reader refuses invalid UTF-8. Each of the two bad
// bytes becomes its own U+FFFD, the three bytes EF BF BD, so the name read back is valid but
// differs from the original.
TEST(JsonRoundTrip, InvalidUtf8IsReplacedSoTheTextStaysReadable) {
    Profile p;
    p.name = "bad\xff\xfe";
    const std::string text = ToJson(p);
    Profile read;
    ASSERT_TRUE(FromJson(text, read).Ok());
    EXPECT_EQ(read.name, "bad\xef\xbf\xbd\xef\xbf\xbd");
}

struct Base {
    int32_t a = 0;
    ASH_RECORD(Base, a)
};
// Inherits what ASH_RECORD put into Base but does not declare its own fields, so it must not count
// as a record: b would be lost without notice.
struct DerivedWithoutDeclaration : Base {
    int32_t b = 0;
};
// A derived record lists the inherited fields it wants along with its own, and they are written in
// the order given.
struct DerivedWithDeclaration : Base {
    int32_t b = 0;
    ASH_RECORD(DerivedWithDeclaration, a, b)
};
struct NoFields {
    ASH_RECORD(NoFields)
};

// These fail the build and not a test run, so a loosened Record concept is caught before anything
// executes.
static_assert(Record<Base>);
static_assert(!Record<DerivedWithoutDeclaration>, "a derived type must not silently serialise as its base");
static_assert(!Record<int>);

// A record without fields is still a JSON object: it writes {} and skips whatever members it finds
// when read.
TEST(JsonRoundTrip, InheritedFieldsAndEmptyRecords) {
    DerivedWithDeclaration d;
    d.a = 1;
    d.b = 2;
    EXPECT_EQ(ToJson(d), R"({"a":1,"b":2})");
    EXPECT_EQ(ToJson(NoFields{}), "{}");
    NoFields none;
    EXPECT_TRUE(FromJson(R"({"x":1})", none).Ok());
}

}  // namespace
}  // namespace ash::json::test
