/*
 * Starts a real API server on a loopback port for each test, sends it HTTP requests and checks
 * both the answer and what reached the session store. Requests go through the RunningServer
 * helpers, while row counts are read straight from server.Store(), so an answer that claims more
 * than was stored is caught. A server that failed to start only leaves an error text behind, which
 * is why Ok() is asserted before the first request. The storage outage test swaps the default
 * SQLite file for a PostgreSQL database that it can stop and start again.
 */
#include "server/load/LoadRun.h"
#include "tests/server/ServerFixture.h"
#include "tests/server/ThrowawayPostgres.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::json;
using Testing::KeyOf;
using Testing::RunningServer;
using Testing::SessionJson;

// Lowers the body limit to 16 * 1024 = 16384 bytes, so an oversized post stays small and quick to
// build. It starts from OperatorOptions, so the operator token remains configured.
ServerOptions SmallBodies() {
    ServerOptions options = Testing::OperatorOptions();
    options.maxBodyBytes = 16 * 1024;
    return options;
}

TEST(ApiServer, AcknowledgesEachSessionOnceStoredAndResendsAsDuplicates) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    // The same key is posted three times. A repeat also gets status 200, so a client that lost the
    // first answer can resend and still be told its session is held; only the status text tells
    // the two apart.
    for (const char* expected : {"stored", "duplicate", "duplicate"}) {
        auto answer = server.PostSession(SessionJson(KeyOf(1)));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(Json::parse(answer->body)["status"], expected);
        EXPECT_EQ(Json::parse(answer->body)["key"], KeyOf(1));
    }
    EXPECT_EQ(server.Store().CountSessions(), 1);
}

TEST(ApiServer, BadPostsAreRefusedWithAReasonAndStoreNothing) {
    RunningServer server(SmallBodies());
    ASSERT_TRUE(server.Ok()) << server.Error();
    // The type is sent as the Content-Type header; message is a fragment that must occur in the
    // answer's error text, not the whole text.
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        int status;
        std::string message;
    };
    // Each case should fail for one reason only, so the bodies differ from a valid document in a
    // single point. The wrong type case swaps the 10 characters "nb_win":1 for a boolean, which
    // relies on SessionJson writing no spaces. In the size case each of the 400 levels takes at
    // least 51 characters plus a comma, so the games array alone passes 20000 bytes, above the
    // limit of 16384. Every case has its own key, so none can be mistaken for a resend.
    const Case cases[] = {
        {"not json", "game over", "application/json", 400, "not valid JSON"},
        {"wrong type", SessionJson(KeyOf(2)).replace(SessionJson(KeyOf(2)).find("\"nb_win\":1"), 10, "\"nb_win\":true"),
         "application/json", 400, "session.nb_win: expected a 32-bit integer, found a boolean"},
        {"unknown game key", SessionJson(KeyOf(3), "1-control", {}, {}, "someone-elses-game"), "application/json", 403,
         "unknown game key \"someone-elses-game\""},
        {"over the size limit", SessionJson(KeyOf(4), "1-control", std::vector<std::pair<std::string, int>>(400, {"WIN", 1})),
         "application/json", 413, "size limit"},
        {"form content type", SessionJson(KeyOf(5)), "application/x-www-form-urlencoded", 415, "application/json"},
    };
    for (const Case& c : cases) {
        auto answer = server.PostSession(c.body, c.type);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name << ": " << answer->body;
        // Parsing with exceptions turned off gives a discarded value for malformed text, so an
        // answer that is not JSON fails the is_object() check with the case's name instead of
        // throwing out of the test.
        const Json body = Json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.name << ": " << answer->body;
        // A missing error field reads as an empty text, in which the message is not found, so the
        // check fails without an exception.
        EXPECT_NE(body.value("error", "").find(c.message), std::string::npos) << c.name << ": " << answer->body;
    }
    EXPECT_EQ(server.Store().CountSessions(), 0);
}

// Hostile bodies: whatever arrives, the answer is an acknowledgement or a 4xx, the server keeps serving,
// and exactly the acknowledged sessions are stored.
TEST(ApiServer, HostileBodiesNeverBreakTheWritePath) {
    RunningServer server(SmallBodies());
    ASSERT_TRUE(server.Ok()) << server.Error();
    // The handwritten bodies stay below the 16384 byte limit, for example 15000 brackets or 7000 +
    // 7000 braces, so they are not turned away for size alone. They cover deep nesting, numbers
    // beyond their range (-2147483649 is one below the smallest 32-bit integer), nulls and wrong
    // kinds in place of objects, and a lone surrogate. The last one passes its length of 18
    // explicitly, because a plain C string would end at the embedded zero byte.
    std::vector<std::string> bodies = {
        std::string(15000, '['),
        std::string(7000, '{') + std::string(7000, '}'),
        R"({"game_key":"kestrune-arena-dev","session":{"key":")" + KeyOf(9) + R"(","playtime":1e308}})",
        R"({"game_key":"kestrune-arena-dev","session":{"key":")" + KeyOf(9) + R"(","fps":123456789012345678901234567890}})",
        R"({"game_key":"kestrune-arena-dev","session":{"key":")" + KeyOf(9) + R"(","nb_win":-2147483649}})",
        R"({"game_key":["kestrune-arena-dev"],"session":null})",
        R"({"game_key":"kestrune-arena-dev","session":{"key":null}})",
        R"({"game_key":"kestrune-arena-dev","session":{"key":")" + KeyOf(9) + R"(","games":[null,{"level":{}}]}})",
        "\"just a string\"", "null", "1e999999", "{\"a\":\"\\ud800\"}", std::string("{\"game_key\":\"x\0y\"}", 18),
    };
    // Seeded mutations of a valid document: bytes overwritten, cut short, duplicated.
    const std::string valid = SessionJson(KeyOf(10));
    // The fixed seed makes the generator produce the same 300 bodies on each run, so a failure can
    // be repeated.
    std::mt19937 random(20261224);
    for (int i = 0; i < 300; ++i) {
        std::string body = valid;
        const size_t at = random() % body.size();
        // The position is always inside the document. Case 0 overwrites one byte with one of 12
        // characters that matter to JSON or its escapes. Case 1 keeps only the bytes before the
        // position, down to an empty body for position 0. Case 2 repeats up to 63 bytes in place;
        // a length of 0 leaves the document valid, so some mutations may rightly be accepted.
        switch (i % 3) {
            case 0: body[at] = "{}[]\",:0-e\\x"[random() % 12]; break;
            case 1: body.resize(at); break;
            case 2: body.insert(at, body.substr(at, random() % 64)); break;
        }
        bodies.push_back(body);
    }
    int acknowledged = 0;
    for (const std::string& body : bodies) {
        auto answer = server.PostSession(body);
        ASSERT_TRUE(answer) << "no answer to: " << body.substr(0, 200);
        if (answer->status == 200) {
            // The comparison adds 1 for a stored session and 0 for a duplicate. Several bodies
            // share a key, and a repeated key answers 200 without adding a row, so counting every
            // 200 would exceed the stored sessions.
            acknowledged += Json::parse(answer->body)["status"] == "stored";
        } else {
            EXPECT_GE(answer->status, 400) << body.substr(0, 200);
            EXPECT_LT(answer->status, 500) << body.substr(0, 200) << " -> " << answer->body;
        }
    }
    // A separate request after the whole series shows that the server still answers, not merely
    // that it answered the last body.
    auto health = server.Client().Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(server.Store().CountSessions(), acknowledged);
}

TEST(ApiServer, ReadApiNeedsTheOperatorToken) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    // The session is posted without a token and gives the later reads one known row to report.
    ASSERT_EQ(server.PostSession(SessionJson(KeyOf(1)))->status, 200);
    const std::string stats = "/api/stats?game_key=kestrune-arena-dev";
    struct Case {
        std::string token;
        int status;
    };
    // An empty token makes GetAsOperator leave out the Authorization header, so the first case
    // covers a request with no credentials and the next two cover wrong ones.
    for (const Case& c : {Case{"", 401}, Case{"operator-token-for-tests-012", 401}, Case{"operator-token-for-tests-01234", 401},
                          Case{Testing::kToken, 200}}) {
        auto answer = server.GetAsOperator(stats, c.token);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status) << "token \"" << c.token << "\"";
    }
    EXPECT_EQ(Json::parse(server.GetAsOperator(stats)->body)["totals"]["sessions"], 1);
    EXPECT_EQ(server.GetAsOperator("/api/stats?game_key=nobody")->status, 404);
    const Json sessions = Json::parse(server.GetAsOperator("/api/sessions?game_key=kestrune-arena-dev")->body);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["document"]["session"]["key"], KeyOf(1));
}

// Default options carry no operator token here, and then no token opens the read API, not even the
// one other tests use. The answer is 403 with an explanation, as opposed to the 401 given for a
// wrong token on a server that has one configured.
TEST(ApiServer, WithoutAConfiguredTokenTheReadApiStaysClosed) {
    RunningServer server(ServerOptions{});
    ASSERT_TRUE(server.Ok()) << server.Error();
    for (const std::string& token : {std::string(), std::string("Bearer"), std::string(Testing::kToken)}) {
        auto answer = server.GetAsOperator("/api/games", token);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 403);
        EXPECT_NE(answer->body.find("no operator token is configured"), std::string::npos);
    }
    EXPECT_EQ(server.PostSession(SessionJson(KeyOf(1)))->status, 200) << "the write path needs no token";
}

TEST(ApiServer, SettingsEditedByAnOperatorAnswerTheGameSettingsRequest) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    const std::string answerPath = "/v6/games/setting/kestrune-arena-dev/com.kestrune.arena";
    httplib::Headers operatorHeaders{{"Authorization", std::string("Bearer ") + Testing::kToken}};

    // The android_key must equal the last part of answerPath, since the settings request names
    // both the game and its bundle, and another bundle gets 404 below.
    auto put = server.Client().Put("/api/games/kestrune-arena-dev/settings", operatorHeaders,
                                   R"({"name":"Arena","android_key":"com.kestrune.arena","social_client_token":"s3cret"})",
                                   "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200) << put->body;
    EXPECT_EQ(server.Client().Put("/api/games/kestrune-arena-dev/settings", R"({"name":"x"})", "application/json")->status,
              401)
        << "editing needs the token";
    EXPECT_EQ(server.Client().Put("/api/games/kestrune-arena-dev/settings", operatorHeaders, R"({"nmae":"x"})",
                                  "application/json")->status,
              400);

    // This read comes after the two refused edits, so finding the name still "Arena" also proves
    // that neither the edit without a token nor the misspelt one changed the record. The client
    // token was set by the accepted edit, yet the public answer carries it as an empty string.
    auto answer = server.Client().Get(answerPath);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const Json data = Json::parse(answer->body)["data"];
    EXPECT_EQ(data["name"], "Arena");
    EXPECT_EQ(data["key"], "kestrune-arena-dev");
    EXPECT_EQ(data["social_client_token"], "");
    EXPECT_EQ(server.Client().Get("/v6/games/setting/unknown-game/com.kestrune.arena")->status, 404);
    EXPECT_EQ(server.Client().Get("/v6/games/setting/kestrune-arena-dev/com.other.bundle")->status, 404);
}

TEST(ApiServer, DashboardIsSelfContained) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    // Two checks back each other up: the policy header tells the browser to load nothing by
    // default, and the text search looks for common ways of pulling in a resource from another
    // host.
    for (const char* path : {"/dashboard", "/dashboard.js", "/dashboard.css"}) {
        auto answer = server.Client().Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
        EXPECT_NE(answer->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
        for (const char* outside : {"src=\"http", "href=\"http", "url(http", "fetch(\"http", "//cdn", "@import"})
            EXPECT_EQ(answer->body.find(outside), std::string::npos) << path << " loads from elsewhere: " << outside;
    }
}

// With the database gone the game must be told to come back, never that its session was kept.
TEST(ApiServer, StorageOutageIsAnsweredWithRetryLater) {
    auto& postgres = Testing::ThrowawayPostgres::Get();
    if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL not available: " << postgres.Why();
    // The server opens its store while PostgreSQL is up, so the outage strikes a running server
    // and not its start.
    RunningServer server(Testing::OperatorOptions(), postgres.NewDatabase());
    ASSERT_TRUE(server.Ok()) << server.Error();
    ASSERT_TRUE(postgres.Stop());
    auto refused = server.PostSession(SessionJson(KeyOf(1)));
    // The restart comes before the assertions on the answer, because a failing ASSERT leaves the
    // test at once and would leave the database stopped.
    const bool restarted = postgres.Start();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503) << refused->body;
    EXPECT_EQ(refused->get_header_value("Retry-After"), "30");
    ASSERT_TRUE(restarted);
    // The same server object handles this post without being reopened, so it has to recover its
    // storage by itself. The key is the one refused before.
    auto stored = server.PostSession(SessionJson(KeyOf(1)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(Json::parse(stored->body)["status"], "stored") << "the refused post left nothing behind";
    EXPECT_EQ(server.Store().CountSessions(), 1);
}

TEST(ApiServer, ConcurrentClientsLoseAndDoubleNothing) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    std::string error;
    // The fixture registers only its own game, so the game the load run posts for is added here;
    // posts for an unknown game key are refused with 403.
    ASSERT_TRUE(server.Store().RegisterGame("kestrune-load", error));
    LoadOptions load;
    load.port = server.Port();
    load.clients = 8;
    load.seconds = 0.5;
    load.resendEvery = 4;
    const LoadReport report = RunLoad(load);
    // The client side report is checked against the rows in the store. Each resend must have been
    // answered as a duplicate, and sessions and level rows must match the report exactly: fewer
    // rows would mean lost data, more would mean doubled data.
    EXPECT_EQ(report.failed, 0);
    EXPECT_GT(report.stored, 0);
    EXPECT_EQ(report.duplicates, report.resent);
    EXPECT_EQ(server.Store().CountSessions("kestrune-load"), report.stored);
    EXPECT_EQ(server.Store().CountLevelRows(), report.levels);
}

}  // namespace
}  // namespace Kestrune::Server
