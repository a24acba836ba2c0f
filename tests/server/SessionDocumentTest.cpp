/*
 * JSON texts go through ReadSessionDocument, and the tests compare the SessionRecord or the
 * DocumentError it fills. Accepted documents range from a complete one to a sparse one and the
 * example files. Refused ones stand in tables of a body and the fault expected for it, so a new
 * rule needs only a new row. Passing {} takes the default limits; one test sets smaller ones.
 * NestingDepth is also called directly on raw text.
 */
#include "server/document/SessionDocument.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Kestrune::Server {
namespace {

using Testing::SessionJson;

TEST(SessionDocument, CompleteDocumentYieldsItsFigures) {
    const std::string key = "0b8e7d6a-1c2f-4a3b-9c8d-7e6f5a4b3c2d";
    SessionRecord record;
    DocumentError error;
    // One level of each status makes every counter come out as 1. The device key, the frame rate
    // 48 and the country are not passed in: SessionJson writes them itself, so a change there must
    // be matched below.
    ASSERT_TRUE(ReadSessionDocument(SessionJson(key, "1-a", {{"WIN", 40000}, {"LOSE", 30000}, {"START", 5000}}, {0.5, 0.25}),
                                    {}, record, error))
        << error.Text();
    EXPECT_EQ(record.sessionKey, key);
    EXPECT_EQ(record.gameKey, "kestrune-arena-dev");
    EXPECT_EQ(record.abSample, "1-a");
    EXPECT_EQ(record.deviceKey, "device-1");
    EXPECT_EQ(record.nbWin, 1);
    EXPECT_EQ(record.nbLose, 1);
    EXPECT_EQ(record.nbStart, 1);
    EXPECT_EQ(record.fpsAds, 48);
    ASSERT_EQ(record.levels.size(), 3u);
    EXPECT_EQ(record.levels[2].status, "START");
    EXPECT_EQ(record.levels[2].playtimeMs, 5000);
    ASSERT_EQ(record.ads.size(), 2u);
    EXPECT_EQ(record.ads[1].format, AdFormat::Interstitial);
    // 0.5 and 0.25 are exact in binary, so they compare equal even after passing through a float.
    EXPECT_DOUBLE_EQ(record.ads[0].revenue, 0.5);
    EXPECT_EQ(record.ads[0].countryCode, "FR");
    // The searched text has no space after the colon, so this also relies on the document being
    // compact JSON.
    EXPECT_NE(record.document.find("\"deferred_deeplink_url\":null"), std::string::npos) << "the document is kept whole";
}

// What the game's session record writes today: fewer members, never-set strings as null.
TEST(SessionDocument, SparseDocumentOfTheGameIsAccepted) {
    // The unknown member "future" must be ignored, and the null device key must read as an empty
    // string instead of a fault.
    const std::string body =
        R"({"game_key":"g","device_key":null,"session":{"key":"0b8e7d6a-1c2f-4a3b-9c8d-7e6f5a4b3c2d","is_first":false,)"
        R"("nb_start":0,"nb_win":1,"nb_lose":0,"playtime":900,"events":{},"games":[{"level":3,"score":0.0,)"
        R"("status":"WIN","playtime":800}],"ads_interstitial":[],"ads_rewarded":[],"ads_banner":[]},"future":[1,2]})";
    SessionRecord record;
    DocumentError error;
    ASSERT_TRUE(ReadSessionDocument(body, {}, record, error)) << error.Text();
    EXPECT_EQ(record.deviceKey, "");
    ASSERT_EQ(record.levels.size(), 1u);
    EXPECT_EQ(record.levels[0].level, 3);
}

// The example documents of the server guide, also the fuzzer's seeds.
TEST(SessionDocument, ExampleDocumentsAreAccepted) {
    for (const char* name : {"session_complete.json", "session_sparse.json"}) {
        std::ifstream file(std::string(ASH_TEST_DATA) + "/" + name);
        // A file that cannot be opened leaves this text empty, and an empty body is refused, so a
        // missing example fails the test.
        std::stringstream text;
        text << file.rdbuf();
        SessionRecord record;
        DocumentError error;
        EXPECT_TRUE(ReadSessionDocument(text.str(), {}, record, error)) << name << ": " << error.Text();
        EXPECT_FALSE(record.levels.empty()) << name;
    }
}

TEST(SessionDocument, FaultsNameTheirPlace) {
    const std::string key = "0b8e7d6a-1c2f-4a3b-9c8d-7e6f5a4b3c2d";
    // Puts a fragment right behind a valid session key, which is why each fragment starts with a
    // comma. The rest of the body is valid, so the fragment is the only fault: ,"nb_win":"1" ends
    // up as a second member of "session".
    auto with = [&](const std::string& session) {
        return R"({"game_key":"g","session":{"key":")" + key + "\"" + session + "}}";
    };
    // The path must match exactly, while the message need only occur within the error's. An empty
    // path stands for a fault of the whole text, not of one member.
    struct Case {
        const char* name;
        std::string body;
        std::string path;
        std::string message;
    };
    // Some rows fix the order of the checks: the text in device_memory_size is reported although
    // that session has no key either. The number rows differ by where they fail: 1e999 is too
    // large for a double, so the parser refuses the text and no path is given, while 1e300 parses
    // and is then refused as a float at its own member.
    const Case cases[] = {
        {"not json", "{\"game_key\":", "", "not valid JSON"},
        {"empty body", "", "", "not valid JSON"},
        {"array root", "[1,2]", "", "expected a JSON object, found an array"},
        {"no game key", R"({"session":{}})", "game_key", "missing"},
        {"game key number", R"({"game_key":7,"session":{}})", "game_key", "expected a string or null, found a number"},
        {"no session", R"({"game_key":"g"})", "session", "missing"},
        {"session string", R"({"game_key":"g","session":"x"})", "session", "expected an object"},
        {"no session key", R"({"game_key":"g","session":{"nb_win":1}})", "session.key", "missing"},
        {"session key not a uuid", R"({"game_key":"g","session":{"key":"abc"}})", "session.key", "UUID"},
        {"count as text", with(R"(,"nb_win":"1")"), "session.nb_win", "expected a 32-bit integer, found a string"},
        {"count with fraction", with(R"(,"nb_lose":1.5)"), "session.nb_lose", "fraction"},
        {"count beyond 32 bits", with(R"(,"playtime":4294967296)"), "session.playtime", "32-bit range"},
        {"negative playtime", with(R"(,"playtime":-5)"), "session.playtime", "negative"},
        {"flag as number", with(R"(,"is_first":1)"), "session.is_first", "expected a boolean"},
        {"games not a list", with(R"(,"games":{})"), "session.games", "expected an array"},
        {"level as text", with(R"(,"games":[{"level":"2"}])"), "session.games[0].level", "expected a 32-bit integer"},
        {"unknown status", with(R"(,"games":[{"status":"DRAW"}])"), "session.games[0].status", "\"DRAW\""},
        {"game entry not an object", with(R"(,"games":[3])"), "session.games[0]", "expected an object"},
        {"revenue as text", with(R"(,"ads_rewarded":[{"revenue":"0.1"}])"), "session.ads_rewarded[0].revenue",
         "expected a number"},
        {"revenue beyond float", with(R"(,"ads_banner":[{"revenue":1e300}])"), "session.ads_banner[0].revenue",
         "out of range"},
        {"negative revenue", with(R"(,"ads_interstitial":[{"revenue":-1}])"), "session.ads_interstitial[0].revenue",
         "negative"},
        {"event count as text", with(R"(,"events":{"x":"1"})"), "session.events[\"x\"]", "expected a 32-bit integer"},
        {"attribution flag as text", with(R"(,"attribution":{"is_init":"true"})"), "session.attribution.is_init",
         "expected a boolean"},
        {"device figure as text", R"({"game_key":"g","device_memory_size":"8GB","session":{}})", "device_memory_size",
         "expected a 32-bit integer"},
        {"number overflow", with(R"(,"fps":1e999)"), "", "not valid JSON"},
        {"invalid utf-8", "{\"game_key\":\"\xff\xfe\",\"session\":{}}", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SessionRecord record;
        DocumentError error;
        EXPECT_FALSE(ReadSessionDocument(c.body, {}, record, error)) << c.name;
        EXPECT_EQ(error.path, c.path) << c.name << ": " << error.Text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.Text();
    }
}

TEST(SessionDocument, LimitsRefuseHostileShapes) {
    DocumentLimits limits;
    limits.maxListLength = 3;
    // The session key has 36 characters, so a limit of 40 still lets it through and only the
    // 41-character string breaks it.
    limits.maxStringLength = 40;
    const std::string key = "0b8e7d6a-1c2f-4a3b-9c8d-7e6f5a4b3c2d";
    const std::string head = R"({"game_key":"g","session":{"key":")" + key + "\"";
    struct Case {
        std::string body;
        std::string message;
    };
    // The brackets balance, so the first body is valid JSON. Its root is an array too, yet the
    // depth must be the fault reported, so depth has to be checked before the root's type. The
    // limit of 16 is the default, as this test does not set it. The other rows go one over their
    // limit: four entries or counters where three are allowed.
    const Case cases[] = {
        {std::string(100000, '[') + std::string(100000, ']'), "nesting deeper than 16"},
        {head + R"(,"games":[{},{},{},{}]}})", "more than 3 entries"},
        {head + R"(,"events":{"a":1,"b":1,"c":1,"d":1}}})", "more than 3 counters"},
        {head + R"(,"mmp":")" + std::string(41, 'x') + "\"}}", "session.mmp: string longer than 40 bytes"},
    };
    for (const Case& c : cases) {
        SessionRecord record;
        DocumentError error;
        EXPECT_FALSE(ReadSessionDocument(c.body, limits, record, error));
        // Text() is searched here because it joins path and message, as the "session.mmp: ..." row
        // needs.
        EXPECT_NE(error.Text().find(c.message), std::string::npos) << error.Text();
    }
}

TEST(SessionDocument, NestingIsCountedOutsideStrings) {
    // The depth peaks at 3 with the outer object, the list "b" and the object in it. Brackets
    // inside strings do not count, and the escaped quote does not end its string.
    EXPECT_EQ(NestingDepth(R"({"a":"[[[[{{{{","b":[{"c":"\"]]"}]})", 16), 3u);
    // Five open brackets under a limit of 2 give 3, one past the limit, which is enough to tell
    // that it was exceeded.
    EXPECT_EQ(NestingDepth("[[[[[", 2), 3u) << "stops counting once past the limit";
}

}  // namespace
}  // namespace Kestrune::Server
