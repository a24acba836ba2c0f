// The headless game reporting to the real games server on the loopback address.
#include "tests/server/ServerFixture.h"

#include "engine/scene/Application.h"
#include "game/base/GameContext.h"
#include "game/core/GameSession.h"
#include "game/core/HeadlessDemo.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Kestrune::test {
namespace {

using Server::Testing::RunningServer;
using Server::Testing::TempDir;

/// Points the game at `base` for the scope (the test run points it at a closed port otherwise).
class ServerAddress {
public:
    explicit ServerAddress(const std::string& base) {
        if (const char* value = std::getenv(kVariable)) _saved = value;
        setenv(kVariable, base.c_str(), 1);
    }
    ~ServerAddress() {
        if (_saved.empty()) {
            unsetenv(kVariable);
        } else {
            setenv(kVariable, _saved.c_str(), 1);
        }
    }

private:
    static constexpr const char* kVariable = "KESTRUNE_SERVER_URL";
    std::string _saved;
};

constexpr int kFrameBound = 200000;

GameUtils::VXManager* RootOf(GameSession& game) {
    return GameContext::Of(game.App().GetScene()).services.vxManager.Get();
}

std::string BaseOf(const RunningServer& server) { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/v"; }

nlohmann::json StoredDocuments(RunningServer& server) {
    std::string error;
    const std::string text = server.Store().Documents(Server::Testing::kGameKey, 100, 0, error);
    EXPECT_TRUE(error.empty()) << error;
    return nlohmann::json::parse(text.empty() ? "[]" : text);
}

/// The session object of a stored entry, whichever way the read side wraps the document.
nlohmann::json SessionOf(const nlohmann::json& stored) {
    if (stored.contains("session")) return stored["session"];
    if (stored.contains("document")) return SessionOf(stored["document"]);
    return stored;
}

TEST(ReportingLoopbackTest, AHeadlessRunReportsItsLevelsOnce) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    ServerAddress address(BaseOf(server));
    TempDir data;
    HeadlessDemoOptions options;
    options.dataDir = data.Path();
    options.wins = 2;
    options.loseFirst = true;
    ASSERT_TRUE(RunHeadlessDemo(options).ok);

    ASSERT_EQ(server.Store().CountSessions(Server::Testing::kGameKey), 1);
    const nlohmann::json session = SessionOf(StoredDocuments(server).at(0));
    EXPECT_EQ(session["nb_win"], 2);
    EXPECT_EQ(session["nb_lose"], 1);
    EXPECT_EQ(session["nb_start"], 0);
    EXPECT_EQ(session["games"].size(), 3u);
}

TEST(ReportingLoopbackTest, PauseResumeAndQuitGiveOneSessionEachAndAServerOutageLosesNothing) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    TempDir data;
    GameSessionOptions options;
    options.dataDir = data.Path();

    {  // first run: the server is unreachable
        ServerAddress address("http://127.0.0.1:9/v");
        GameSession game(options);
        ASSERT_TRUE(game.Start());
        game.RunFrames(5);
        GameUtils::VXManager* root = RootOf(game);
        root->OnGameStarted(1);
        game.RunFrames(30);
        root->OnGameFinished(true);
        game.App().SetPaused(true);
        game.App().SetPaused(false);
        game.RunFrames(5);
        game.Quit();
    }
    EXPECT_EQ(server.Store().CountSessions(), 0);

    {  // second run: the server is up; the two waiting sessions go first, then this run's two
        ServerAddress address(BaseOf(server));
        GameSession game(options);
        ASSERT_TRUE(game.Start());
        GameUtils::AnalyticsManager* analytics = RootOf(game)->analyticsManager().Get();
        game.RunFrames(1);
        EXPECT_EQ(analytics->OutboxSize(), 2u);
        // Headless frames take no real time: the bound is generous for the answers to come back.
        for (int i = 0; i < kFrameBound && (analytics->OutboxSize() > 0 || analytics->IsSending()); ++i)
            game.RunFrames(1);
        EXPECT_EQ(server.Store().CountSessions(), 2);
        RootOf(game)->OnGameStarted(2);
        game.RunFrames(20);
        game.App().SetPaused(true);  // the level left open is reported as started
        game.App().SetPaused(false);
        game.RunFrames(5);
        game.Quit();
    }
    EXPECT_EQ(server.Store().CountSessions(), 4);
    int open = 0, won = 0;
    for (const nlohmann::json& stored : StoredDocuments(server)) {
        const nlohmann::json session = SessionOf(stored);
        for (const nlohmann::json& level : session["games"]) {
            open += level["status"] == "START";
            won += level["status"] == "WIN";
        }
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(server.Store().CountLevelRows(), 2);
}

TEST(ReportingLoopbackTest, AKillBetweenSendAndAcknowledgementNeverDuplicates) {
    RunningServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    ServerAddress address(BaseOf(server));
    TempDir first, afterKill;
    GameSessionOptions options;
    options.dataDir = first.Path();
    {
        GameSession game(options);
        ASSERT_TRUE(game.Start());
        game.RunFrames(5);
        RootOf(game)->OnGameStarted(1);
        game.RunFrames(10);
        RootOf(game)->OnGameFinished(false);
        game.App().SetPaused(true);
        // The files as a process killed now leaves them: the session is on its way, not acknowledged.
        for (const char* suffix : {"", "-wal"}) {
            const auto file = first.Path() / (std::string(GameUtils::AnalyticsManager::OUTBOX_FILE) + suffix);
            if (std::filesystem::exists(file)) std::filesystem::copy_file(file, afterKill.Path() / file.filename());
        }
        GameUtils::AnalyticsManager* analytics = RootOf(game)->analyticsManager().Get();
        for (int i = 0; i < kFrameBound && analytics->IsSending(); ++i) game.RunFrames(1);
        ASSERT_EQ(server.Store().CountSessions(), 1);
    }

    // Whatever the first run sent at its quit is in as well: the resend must add nothing to it.
    const int64_t sessionsBefore = server.Store().CountSessions();
    const int64_t levelsBefore = server.Store().CountLevelRows();
    options.dataDir = afterKill.Path();
    GameSession game(options);
    ASSERT_TRUE(game.Start());
    game.RunFrames(1);
    GameUtils::AnalyticsManager* analytics = RootOf(game)->analyticsManager().Get();
    for (int i = 0; i < kFrameBound && (analytics->OutboxSize() > 0 || analytics->IsSending()); ++i) game.RunFrames(1);
    EXPECT_EQ(analytics->OutboxSize(), 0u) << "acknowledged as a duplicate";
    EXPECT_EQ(server.Store().CountSessions(), sessionsBefore);
    EXPECT_EQ(server.Store().CountLevelRows(), levelsBefore);
}

}  // namespace
}  // namespace Kestrune::test
