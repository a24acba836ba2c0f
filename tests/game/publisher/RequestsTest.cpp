/*
 * Drives RequestManager against a fake server through a replaceable transport, so no network is
 * involved. A request goes out inside the call, while its answer is handed over on a later frame,
 * at most one per frame; the tests therefore run frames until nothing is pending. The transport
 * has to be swapped in after Boot and before the first send. URL masking and the choice between
 * development and production address are checked without sending anything.
 */
#include "tests/game/publisher/FakeGamesServer.h"
#include "tests/game/publisher/PublisherHarness.h"

#include "game/base/GameContext.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

// Both addresses end in "/v" and the version digit comes with the path, as in ".../v" +
// "6/analytics/session". The log value 2 is the request category that the last test expects in a
// development build.
constexpr const char* kConfig = R"({"gameVxId": "arena-test", "serverDevMode": true, "activeLogs": 2,
                                    "serverUrlDev": "http://127.0.0.1:3000/v", "serverUrlProd": "https://games.example/v"})";

TEST(RequestTest, AnswersReachTheirCallbackAndFailuresDeliverNoneAndAreLoggedOnce) {
    struct Case {
        const char* name;
        std::string url;
        bool up;
        long status;
        std::optional<std::string> expected;
        const char* logged;  // fragment of the one error line, nullptr for none
    };
    const std::string base = "http://127.0.0.1:3000/v6/";
    // A status of 0 forces nothing. The last row is what a request looks like when the base
    // address is empty: only the path remains, and it must fail with its own message even though
    // the server is up.
    const Case cases[] = {
        {"answer", base + "x", true, 0, "answer of " + base + "x", nullptr},
        {"server down", base + "x?token=abcdef123", false, 0, std::nullopt, "x?token=*** Couldn't connect"},
        {"status 404", base + "x", true, 404, std::nullopt, "v6/x HTTP 404"},
        {"no address", "6/analytics/session", true, 0, std::nullopt, "no server address configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublisherHarness h(kConfig);
        FakeGamesServer server;
        server.up = c.up;
        server.forcedStatus = c.status;
        RequestManager& requests = *h.Boot().requestManager();
        requests.SetTransport(std::make_unique<FakeTransport>(server));
        // Opened after Boot so that start-up messages stay out of the counts.
        LogCapture log("GameUtils");
        // A vector of optionals tells "callback not called" (no element) from "called without an
        // answer" (one empty element). Failures must give the second.
        std::vector<std::optional<std::string>> answers;
        requests.SendGet(c.url, [&](const std::optional<std::string>& answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty()) << "answers come on a later frame, never inside the call";
        // Stops as soon as nothing is pending, and after five frames at the latest, so a lost
        // answer fails the test instead of hanging it.
        for (int i = 0; i < 5 && requests.Pending() > 0; ++i) h.Frames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        // Counted over the whole run, so an error reported both at sending and at delivery would
        // fail as well.
        EXPECT_EQ(log.Count("[RequestManager][ERROR]"), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1u);
        }
        EXPECT_EQ(log.Count("abcdef123"), 0u) << "the token never reaches the log";
    }
}

TEST(RequestTest, PostsCarryJsonAndAtMostOneAnswerIsDeliveredPerFrame) {
    PublisherHarness h(kConfig);
    FakeGamesServer server;
    RequestManager& requests = *h.Boot().requestManager();
    requests.SetTransport(std::make_unique<FakeTransport>(server));
    LogCapture log("GameUtils");
    int delivered = 0;
    // The counter rises only for an answer with content, so a failed request cannot pass for a
    // delivery.
    for (int i = 0; i < 3; ++i)
        requests.SendPost("http://127.0.0.1:3000/v6/p" + std::to_string(i), R"({"a":1})",
                          [&](const std::optional<std::string>& answer) { delivered += answer ? 1 : 0; });
    requests.SendPost("http://127.0.0.1:3000/v6/fire", "{}");  // no callback: fire and forget
    // All four are at the server before any frame has run: the one-per-frame limit applies to
    // deliveries, not to sending.
    ASSERT_EQ(server.sent.size(), 4u);
    EXPECT_EQ(server.sent[0].method, HttpRequest::Method::Post);
    EXPECT_EQ(server.sent[0].contentType, "application/json");
    EXPECT_EQ(server.sent[0].body, R"({"a":1})");
    EXPECT_EQ(log.Count(R"([GameUtils - Request] [POST] http://127.0.0.1:3000/v6/p0 = {"a":1})"), 1u);
    h.Frames(1);
    EXPECT_EQ(delivered, 1);
    h.Frames(1);
    EXPECT_EQ(delivered, 2);
    // Three frames leave room for the request without a callback as well, so nothing may be
    // pending afterwards.
    h.Frames(3);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(requests.Pending(), 0u);
}

TEST(RequestTest, MaskUrlHidesCredentialsAndSensitiveParameters) {
    // Parameter names match whatever their case ("Access_Token") and a fragment is kept.
    // "game_key" stays readable although "key" and "api_key" are hidden. An empty value gets no
    // stars, and an "@" in the path is not taken for credentials.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:3000/v6/x", "http://127.0.0.1:3000/v6/x"},
        {"https://user:pw@games.example/v6/x?a=1", "https://***@games.example/v6/x?a=1"},
        {"http://h/x?&game_key=g&token=t0k&api_key=k3y", "http://h/x?&game_key=g&token=***&api_key=***"},
        {"http://h/x?device_advertising_id=ad&Access_Token=z#frag", "http://h/x?device_advertising_id=***&Access_Token=***#frag"},
        {"http://h/x?token=", "http://h/x?token="},
        {"http://h/a@b?key=1", "http://h/a@b?key=***"},
    };
    for (const auto& [url, masked] : cases) EXPECT_EQ(RequestManager::MaskUrl(url), masked) << url;
}

TEST(RequestTest, AStoreBuildReportsToTheProductionServerWithoutDiagnostics) {
    struct Case {
        bool development;
        const char* url;
        VXLogCategories logs;
    };
    // The configuration sets serverDevMode in both passes, yet the store build must use the
    // production address and log nothing.
    for (const Case c : {Case{true, "http://127.0.0.1:3000/v6/analytics/session", VXLogCategories::GURequests},
                         Case{false, "https://games.example/v6/analytics/session", VXLogCategories::None}}) {
        SCOPED_TRACE(c.development);
        PublisherHarness h(kConfig);
        // Set before Boot, since the address and log categories are read from the root right after
        // it.
        GameContext::Of(h.app.GetScene()).platform.SetDevelopmentBuild(c.development);
        VXManager& root = h.Boot();
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic(&root, "analytics/session"), c.url);
        EXPECT_EQ(root.vxConfig.activeLogs, c.logs);
    }
}

}  // namespace
}  // namespace Kestrune::test
