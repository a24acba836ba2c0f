/*
 * Pins down what FromJson does with input it cannot fully use. Well-formed text with an unsuitable
 * value inside gives Partial: the problem is reported by path, that value stays at its default and
 * the rest is still read. Text that does not parse, or whose root is of the wrong kind, gives
 * Failed and leaves the output as it was. Further tests cover the position in parse errors, the
 * cap on kept errors, the nesting limits and what may surround a document. The tables run each row
 * against a freshly prepared target and compare status, message and contents.
 */
#include "engine/json/Json.h"
#include "tests/engine/json/TestRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace ash::json::test {
namespace {

TEST(JsonReadErrors, WrongKindsAreReportedByPathAndLeaveOnlyThatValueAtItsDefault) {
    struct Case {
        const char* text;
        const char* message;
        std::function<void(Profile&)> expected;  // applied to a default Profile
    };
    // An array element or map entry with a bad value keeps its place with a default one, so
    // ["a",1,"c"] reads as "a", "", "c" and later indexes do not shift. Keys that are not plain
    // names appear quoted and escaped in the path. Several errors are joined with "; " in text
    // order.
    const Case cases[] = {
        {R"({"roster":{"monsters":[{"id":1},{"id":2},{"id":3,"level":"high","xp":1.5}]},"coins":5})",
         "roster.monsters[2].level: expected number, got string",
         [](Profile& p) {
             // The third monster keeps its id and the xp that follows the bad level; only level
             // falls back to 0.
             p.roster.monsters = {{1}, {2}, {3, 0, false, 1.5f}};
             p.coins = 5;
         }},
        {R"({"name":5,"coins":2})", "name: expected string, got number", [](Profile& p) { p.coins = 2; }},
        {R"({"tags":"solo","volume":3})", "tags: expected array, got string", [](Profile& p) { p.volume = 3; }},
        {R"({"tags":["a",1,"c"]})", "tags[1]: expected string, got number",
         [](Profile& p) { p.tags = {"a", "", "c"}; }},
        {R"({"challenges":{"a":1,"b\"q":"x"}})", R"(challenges["b\"q"]: expected number, got string)",
         [](Profile& p) { p.challenges = {{"a", 1}, {"b\"q", 0}}; }},
        {R"({"roster":null})", "roster: expected object, got null", [](Profile&) {}},
        {R"({"roster":{"monsters":[{"isUnlocked":1}]}})",
         "roster.monsters[0].isUnlocked: expected boolean, got number",
         [](Profile& p) { p.roster.monsters = {{}}; }},
        {R"({"bestLevel":"x"})", "bestLevel: expected number, got string", [](Profile&) {}},
        {R"({"bestLevel":4})", "", [](Profile& p) { p.bestLevel = 4; }},
        {R"({"grid":[[1],[2,"x"],{}]})", "grid[1][1]: expected number, got string; grid[2]: expected array, got object",
         [](Profile& p) { p.grid = {{1}, {2, 0}, {}}; }},
        {R"({"element":"Fire"})", "element: expected number, got string", [](Profile&) {}},
        {R"({"playTime":[]})", "playTime: expected number, got array", [](Profile&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Profile read;
        Result result = FromJson(c.text, read);
        EXPECT_EQ(result.Message(), c.message);
        EXPECT_EQ(result.status, *c.message ? Result::Status::Partial : Result::Status::Ok);
        // Each row states just its differences from a default Profile, so any other field the
        // reader disturbed shows up in the comparison.
        Profile expected;
        c.expected(expected);
        EXPECT_EQ(read, expected);
    }
}

TEST(JsonReadErrors, MalformedTextFailsWithAMessageAndLeavesTheOutputUntouched) {
    struct Case {
        std::string text;
        const char* message;  // exact where given, otherwise only non-empty
    };
    // Where the root is valid JSON of the wrong kind the message is exact, while for syntax errors
    // the wording is left open. 1e400 is beyond even a double and fails the whole text. The
    // embedded NUL row passes a length of 10 (7 characters, the NUL and 2 more) because a plain C
    // string would end at the NUL and look valid.
    const Case cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {R"({"monsters":[{"id":1},)", nullptr},  // truncated
        {R"({"monsters":[{"id":1}]})"
         "x",
         nullptr},  // trailing text
        {"null", "expected object, got null"},
        {R"([{"monsters":[]}])", "expected object, got array"},
        {R"("monsters")", "expected object, got string"},
        {"42", "expected object, got number"},
        {"NaN", nullptr},
        {R"({"monsters":[{"xp":NaN}]})", nullptr},
        {R"({"monsters":[{"xp":Infinity}]})", nullptr},
        {R"({"monsters":[{"xp":1e400}]})", nullptr},
        {"{'monsters':[]}", nullptr},
        {R"({"monsters":[],})", nullptr},
        {"{\"monsters\":[]} // note", nullptr},
        {std::string("{\"m\":\"\xff\"}"), nullptr},  // invalid UTF-8
        {std::string("{\"m\":1}\0{}", 10), nullptr},  // embedded NUL
    };
    // Filled with values that differ from the defaults, so both a partial write and a reset to
    // defaults would be noticed.
    const MonstersData sentinel{{{5, 6, true, 7.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MonstersData read = sentinel;
        Result result = FromJson(c.text, read);
        EXPECT_EQ(result.status, Result::Status::Failed);
        EXPECT_FALSE(result.Ok());
        if (c.message) {
            EXPECT_EQ(result.Message(), c.message);
        } else {
            EXPECT_FALSE(result.Message().empty());
        }
        EXPECT_EQ(read, sentinel);
    }
}

// The text has 22 characters and stops after a comma, so the error is at column 23, one past the
// end, counting from 1. The path is empty because a syntax error belongs to no field.
TEST(JsonReadErrors, ParseErrorsSayWhere) {
    MonstersData read;
    Result result = FromJson(R"({"monsters":[{"id":1},)", read);
    // Must stop the test on a mismatch, since the next line indexes the list.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].path, "");
    EXPECT_NE(result.Message().find("line 1, column 23"), std::string::npos) << result.Message();
}

// Each of the 100 elements has a bad id. All are counted, but 32 are kept, so the last kept one
// has index 31 and the message closes with the other 68. The elements themselves all stay in the
// vector.
TEST(JsonReadErrors, ManyErrorsAreCountedButOnlyTheFirstAreKept) {
    std::string text = R"({"monsters":[)";
    // The comma goes before every element but the first, as JSON allows none at the end.
    for (int i = 0; i < 100; ++i) text += std::string(i ? "," : "") + R"({"id":"x"})";
    text += "]}";
    MonstersData read;
    Result result = FromJson(text, read);
    EXPECT_EQ(result.status, Result::Status::Partial);
    EXPECT_EQ(result.errorCount, 100u);
    ASSERT_EQ(result.errors.size(), Result::kMaxKeptErrors);
    EXPECT_EQ(result.errors[31].path, "monsters[31].id");
    EXPECT_TRUE(result.Message().ends_with("; and 68 more")) << result.Message();
    EXPECT_EQ(read.monsters.size(), 100u);
}

// Contains itself through a vector, so reading it recurses as deep as the text goes. That makes it
// the type for testing the depth limit on records.
struct TreeNode {
    int32_t value = 0;
    std::vector<TreeNode> children;
    ASH_RECORD(TreeNode, value, children)
};

// Each level opens an object and an array, so the text nests twice as deep as the argument:
// NestedTree(2) is {"children":[{"children":[]}]}, four levels.
std::string NestedTree(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"children":[)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(JsonReadErrors, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    struct Case {
        const char* name;
        std::string text;
        Result::Status status;
        const char* message;
    };
    // NestedTree(100) nests 200 deep, past the 128 for records but within the 512 for documents,
    // so it is only Partial. In the last row 510 brackets plus the outer object make 511 levels,
    // and the unknown member x is skipped without an error.
    const Case cases[] = {
        // Within the document limit, a recursive record type stops at its own depth limit.
        {"record nested past the field limit", NestedTree(100), Result::Status::Partial,
         "nested deeper than 128 levels"},
        {"text nested past the document limit", NestedTree(5000), Result::Status::Failed,
         "malformed JSON: nested deeper than 512 levels"},
        // The parser stops before the value is built, so nothing walks or frees it recursively.
        {"brackets in an unknown member", R"({"value":3,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         Result::Status::Failed, "malformed JSON: nested deeper than 512 levels"},
        {"unclosed brackets", std::string(100000, '['), Result::Status::Failed,
         "malformed JSON: nested deeper than 512 levels"},
        {"just under the document limit", R"({"value":3,"x":)" + std::string(510, '[') + std::string(510, ']') + "}",
         Result::Status::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeNode tree;
        tree.value = 9;
        Result result = FromJson(c.text, tree);
        EXPECT_EQ(result.status, c.status);
        // Deep input must yield one error, not one for each level passed on the way out. The check
        // also protects the index below.
        ASSERT_EQ(result.errors.size(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(result.errors[0].message, c.message);
        }
        if (c.status == Result::Status::Failed) {
            EXPECT_EQ(tree.value, 9) << "a rejected text changes nothing";
        }
    }
}

// Spaces, tabs and line breaks may stand on either side of the document, but a second value, a
// stray bracket or a comma after it makes the whole text invalid. One byte-order mark is accepted
// at the very start, and a second one is not.
TEST(JsonReadErrors, OnlyWhiteSpaceMayFollowTheDocument) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"monsters":[]})", true},
        {" \t\r\n{\"monsters\":[]} \n\t ", true},
        {"\xEF\xBB\xBF{\"monsters\":[]}", true},  // a byte-order mark may lead
        {R"({"monsters":[]}{"monsters":[{"id":9}]})", false},
        {R"({"monsters":[]}])", false},
        {R"({"monsters":[]},)", false},
        {R"({"monsters":[]} x)", false},
        {"{\"monsters\":[]}\xEF\xBB\xBF", false},  // only where the text begins
        {"\xEF\xBB\xBF\xEF\xBB\xBF{\"monsters\":[]}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one monster, which tells the two outcomes apart: an accepted text holds an
        // empty array and clears it, while a refused one must leave it there.
        MonstersData read{{{5, 6, true, 7.0f}}};
        Result result = FromJson(c.text, read);
        if (c.accepted) {
            EXPECT_TRUE(result.Ok()) << result.Message();
            EXPECT_TRUE(read.monsters.empty());
        } else {
            EXPECT_EQ(result.status, Result::Status::Failed);
            EXPECT_TRUE(result.Message().starts_with("malformed JSON")) << result.Message();
            EXPECT_EQ(read.monsters.size(), 1u) << "a rejected text changes nothing";
        }
    }
}

}  // namespace
}  // namespace ash::json::test
