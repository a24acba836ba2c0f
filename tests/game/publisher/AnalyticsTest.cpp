/*
 * Checks how play sessions are measured, turned into documents and delivered to a fake server
 * through an outbox kept on disk. A pause or a quit closes the session, stores its document and
 * tries to send it; the document leaves the outbox once the server acknowledges it, refuses it for
 * good or fails on it too often. Resuming opens a new session with a new key, by which the server
 * recognises a document sent twice. The last tests work on the outbox alone, reopening its file to
 * stand for a new run.
 */
#include "tests/game/publisher/FakeGamesServer.h"
#include "tests/game/publisher/PublisherHarness.h"

#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/SessionOutbox.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

// Development mode selects the first address. Both end in a bare v because the request appends the
// version number and the rest of the path, as the first test's expected address shows.
constexpr const char* kConfig = R"({"gameVxId": "arena-test", "serverDevMode": true,
                                    "serverUrlDev": "http://127.0.0.1:3000/v", "serverUrlProd": "https://games.example/v"})";

/// The publisher root of one run, reporting to `server`.
struct AnalyticsRun {
    // The order matters: files from an earlier run must be in place before Boot, and the transport
    // can be replaced only once the request manager exists. The server must outlive the run, so
    // tests declare it first.
    explicit AnalyticsRun(FakeGamesServer& server, const std::filesystem::path& outboxFrom = {}) {
        if (!outboxFrom.empty()) CopyOutbox(outboxFrom, h.prefs.Folder());
        root = &h.Boot();
        root->requestManager()->SetTransport(std::make_unique<FakeTransport>(server));
        analytics = root->analyticsManager().Get();
    }

    /// A snapshot of the outbox files as a killed process leaves them.
    static void CopyOutbox(const std::filesystem::path& from, const std::filesystem::path& to) {
        // SQLite in write-ahead mode may keep committed rows in the -wal file, so copying the
        // database alone could lose documents. A file that does not exist is skipped. The
        // shared-memory file can be left behind, as SQLite rebuilds it.
        for (const char* suffix : {"", "-wal"}) {
            const auto file = from / (std::string(AnalyticsManager::OUTBOX_FILE) + suffix);
            if (std::filesystem::exists(file))
                std::filesystem::copy_file(file, to / file.filename(), std::filesystem::copy_options::overwrite_existing);
        }
    }

    /// Runs frames until the outbox is empty and nothing is in flight; false after `maxFrames`.
    bool FlushOutbox(int maxFrames = 20) {
        for (int i = 0; i < maxFrames; ++i) {
            // The check comes before the frame, so an outbox that is already empty returns true
            // without advancing time. Waiting for IsSending as well keeps a request still in
            // flight from being taken for a finished one.
            if (analytics->OutboxSize() == 0 && !analytics->IsSending()) return true;
            h.Frames(1);
        }
        return analytics->OutboxSize() == 0;
    }

    PublisherHarness h{kConfig};
    VXManager* root = nullptr;
    AnalyticsManager* analytics = nullptr;
};

TEST(AnalyticsSessionTest, OneWinOneLossThenQuitSendsOneDocument) {
    struct Case {
        bool up;
        size_t stored, left;
    };
    // The server's sent list records the attempt even when it is down, so both rows expect one
    // request. What differs is whether the document ends up stored on the server or left in the
    // outbox.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.up ? "server up" : "server down");
        FakeGamesServer server;
        server.up = c.up;
        AnalyticsRun run(server);
        run.h.Frames(1);
        run.root->OnGameStarted(1);
        run.h.Frames(30);
        run.root->OnGameFinished(true, 120.f);
        run.root->OnGameStarted(2);
        run.h.Frames(60);
        run.root->OnGameFinished(false);
        run.h.app.Quit();

        ASSERT_EQ(server.sent.size(), 1u);
        const AppData document = server.Document(0);
        EXPECT_EQ(server.sent[0].url, "http://127.0.0.1:3000/v6/analytics/session");
        EXPECT_EQ(server.sent[0].contentType, "application/json");
        EXPECT_EQ(document.game_key, "arena-test");
        EXPECT_EQ(document.sdk_version, "1.45.2");
        ASSERT_TRUE(document.session);
        const SessionData& session = *document.session;
        // A level counts as started only while it is open; finishing moves it to the wins or the
        // losses. Both levels are finished here, so nothing remains, while the pause test below
        // sees 1.
        EXPECT_EQ(session.nb_start, 0);
        EXPECT_EQ(session.nb_win, 1);
        EXPECT_EQ(session.nb_lose, 1);
        ASSERT_EQ(session.games.size(), 2u);
        EXPECT_EQ(session.games[0].status, "WIN");
        EXPECT_EQ(session.games[0].level, 1);
        EXPECT_FLOAT_EQ(session.games[0].score, 120.f);
        // The 30 frames at the default sixtieth of a second make 500 ms, and the 60 frames of the
        // second level make 1000. The tolerance of 20 ms allows for about one frame either way.
        EXPECT_NEAR(session.games[0].playtime, 500, 20);
        EXPECT_EQ(session.games[1].status, "LOSE");
        EXPECT_NEAR(session.games[1].playtime, 1000, 20);
        EXPECT_EQ(session.key->size(), 36u);
        // The quit waits a moment for the acknowledgement; without one the document stays for the next run.
        EXPECT_EQ(server.stored.size(), c.stored);
        // A second outbox opened on the same file reads what is really on disk, not what the
        // running manager holds in memory.
        SessionOutbox outbox(run.h.prefs.Folder() / AnalyticsManager::OUTBOX_FILE);
        EXPECT_EQ(outbox.Size(), c.left);
    }
}

TEST(AnalyticsSessionTest, APauseSendsTheOpenLevelAndTheResumeStartsAFreshSession) {
    FakeGamesServer server;
    AnalyticsRun run(server);
    run.h.Frames(1);
    run.root->OnGameStarted(3);
    run.h.Frames(90);
    // The key is copied because the pause ends this session and the resume replaces it.
    const std::string firstKey = *run.analytics->GetSession().key;
    run.h.app.SetPaused(true);
    ASSERT_EQ(server.sent.size(), 1u);
    const SessionData paused = *server.Document(0).session;
    EXPECT_EQ(paused.key, firstKey);
    EXPECT_EQ(paused.nb_start, 1);
    ASSERT_EQ(paused.games.size(), 1u);
    EXPECT_EQ(paused.games[0].status, "START");
    EXPECT_NEAR(paused.games[0].playtime, 1500, 20);
    EXPECT_FALSE(run.analytics->HasSession()) << "no session between pause and resume";

    run.h.app.SetPaused(false);
    ASSERT_TRUE(run.analytics->HasSession());
    EXPECT_NE(run.analytics->GetSession().key, firstKey);
    EXPECT_TRUE(run.analytics->GetSession().games.empty());
    // The new session has no open level for this result to close, so the win is not counted.
    // Counting it would report a win without its start, on top of the START already sent.
    run.root->OnGameFinished(true);
    EXPECT_EQ(run.analytics->GetSession().nb_win, 0) << "the level left open belongs to the sent session";
    EXPECT_TRUE(run.FlushOutbox());
    EXPECT_EQ(server.stored.count(firstKey), 1u);
}

TEST(AnalyticsSessionTest, AnAdOnScreenStopsPlaytimeButCountsAdTime) {
    FakeGamesServer server;
    // This case needs ad units next to the server settings, which kConfig does not have, so it
    // builds its own harness.
    PublisherHarness h(R"({"gameVxId": "arena-test", "serverDevMode": true, "serverUrlDev": "http://127.0.0.1:3000/v",
                          "AndroidInterstitial": "inter", "AndroidRewarded": "rew"})");
    h.folder.Write("AdSimulation.json", R"({"fillRate": 1, "skipRate": 0, "clickRate": 0})");
    VXManager& root = h.Boot();
    root.requestManager()->SetTransport(std::make_unique<FakeTransport>(server));
    auto* sim = root.GetNode().GetComponent<SimulatedAdService>();
    sim->autoViewer = false;
    h.Frames(30, 0.1f);  // ten load frames, then two seconds without an ad; the rewarded video is loaded
    const double beforeAd = h.app.GetTime().GameTime();
    ASSERT_TRUE(root.adsManager()->ShowRewarded([](bool) {}));
    // At 30 frames per second, 120 frames make 4 seconds, which gives the ad its own time and
    // rate. The automatic viewer is off, so the video cannot close by itself during them.
    h.Frames(120, 1.f / 30.f);  // four seconds of ad at 30 frames per second
    ASSERT_TRUE(root.adsManager()->IsInterstitialOrRewardedVisible());
    // No frame runs between closing the ad and the pause that sends the session, so no time after
    // the ad blurs the figures.
    sim->CloseAd();
    h.app.SetPaused(true);

    ASSERT_EQ(server.sent.size(), 1u);
    const SessionData session = *server.Document(0).session;
    // The expected value is the game clock read before the ad, which stands still while the ad
    // shows. The tolerance of 110 ms covers one of the 0.1 second frames used earlier.
    EXPECT_NEAR(session.playtime, beforeAd * 1000.0, 110) << "the ad added nothing";
    EXPECT_EQ(session.time_ads, 4);
    EXPECT_EQ(session.fps_ads, 30);
    EXPECT_EQ(session.time_no_ads, 2);
    EXPECT_EQ(session.fps_no_ads, 10);
    EXPECT_EQ(session.time_load, 1);
    EXPECT_EQ(session.fps, 23);  // 140 frames in 6 seconds
}

TEST(AnalyticsSessionTest, EverySessionReportsItsOwnFrameFigures) {
    FakeGamesServer server;
    AnalyticsRun run(server);
    run.h.Frames(10 + 30, 0.1f);  // the load frames, then three seconds at ten frames per second
    run.h.app.SetPaused(true);
    run.h.app.SetPaused(false);
    run.h.Frames(1 + 40, 0.05f);  // the frame that carries the pause, then two seconds at twenty
    run.h.app.SetPaused(true);

    ASSERT_EQ(server.sent.size(), 2u);
    const SessionData first = *server.Document(0).session;
    const SessionData second = *server.Document(1).session;
    EXPECT_EQ(first.time_no_ads, 3);
    EXPECT_EQ(first.fps_no_ads, 10);
    // Totals kept over the whole run would give 3 + 2 = 5 seconds and 70 frames, thus 14 frames
    // per second, instead of the 2 seconds and 20 that belong to this session.
    EXPECT_EQ(second.time_no_ads, 2) << "not the run's five seconds: the server adds the sessions up";
    EXPECT_EQ(second.fps_no_ads, 20);
    EXPECT_EQ(second.fps, 20);
    EXPECT_EQ(second.time_load, first.time_load) << "the load time is the run's";
}

TEST(AnalyticsSessionTest, EventCountersAndUnsetTexts) {
    FakeGamesServer server;
    AnalyticsRun run(server);
    run.h.Frames(1);
    run.analytics->InterstitialShow();
    run.analytics->InterstitialShow();
    run.analytics->RewardedClick();
    run.analytics->AddCustomEvent(15, 3);
    run.analytics->AddCustomEvent(16);
    run.analytics->AddCustomEvent(-1);
    const SessionData& session = run.analytics->GetSession();
    // The whole map is compared, so it also proves absences: 15 is counted with its amount of 3,
    // while 16 and -1 leave no entry at all.
    const std::map<std::string, int32_t> events{{"interstitial_show", 2}, {"rewarded_click", 1}, {"custom_event_15", 3}};
    EXPECT_EQ(session.events, events);
    // Texts never set are null in the document; set ones keep their text.
    const std::string json = run.analytics->GetSessionJson();
    EXPECT_NE(json.find(R"("campaign_id":null)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("mediation":"MEDIATION")"), std::string::npos) << json;
}

TEST(AnalyticsConsentTest, ARefusedConsentKeepsSessionsOnTheDevice) {
    struct Case {
        const char* name;
        bool consent;
        size_t sent, left;
    };
    // The outbox is empty in both rows for different reasons: with consent the document was sent
    // and acknowledged, without it none was written. The sent count tells them apart.
    for (const Case c : {Case{"consent given", true, 1, 0}, Case{"consent refused", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        FakeGamesServer server;
        AnalyticsRun run(server);
        run.root->dataManager()->SetGdprAnalytics(c.consent);
        run.h.Frames(1);
        run.root->OnGameStarted(1);
        run.h.Frames(10);
        run.root->OnGameFinished(true);
        run.h.app.SetPaused(true);
        run.h.Frames(5);
        EXPECT_EQ(server.sent.size(), c.sent);
        EXPECT_EQ(run.analytics->OutboxSize(), c.left) << "a refused session is not even kept for later";
    }
}

TEST(AnalyticsConsentTest, SessionsKeptBeforeARefusalWaitUntilConsentComesBack) {
    FakeGamesServer server;
    server.up = false;
    AnalyticsRun run(server);
    run.h.Frames(1);
    run.h.app.SetPaused(true);
    run.h.app.SetPaused(false);
    run.h.Frames(2);  // the failed send is answered
    ASSERT_EQ(run.analytics->OutboxSize(), 1u);
    // No request may still be in flight here, or it could change the sent count compared below.
    ASSERT_FALSE(run.analytics->IsSending());

    server.up = true;
    run.root->dataManager()->SetGdprAnalytics(false);
    const size_t before = server.sent.size();
    // Waits a quarter of the longest retry delay, counted at 60 frames per second, so that a due
    // retry would have its chance to go out.
    run.h.Frames(60 * int(AnalyticsManager::RETRY_MAX) / 4);
    EXPECT_EQ(server.sent.size(), before) << "nothing leaves the device while consent is refused";
    EXPECT_EQ(run.analytics->OutboxSize(), 1u) << "and nothing kept is thrown away";

    run.root->dataManager()->SetGdprAnalytics(true);
    // The failed send may have left a retry delay running, so the flush is allowed the frames of
    // the longest one.
    EXPECT_TRUE(run.FlushOutbox(60 * int(AnalyticsManager::RETRY_MAX)));
    EXPECT_EQ(server.stored.size(), 1u);
}

TEST(AnalyticsOutboxTest, WithTheServerDownSessionsWaitAndArriveOnceItIsUp) {
    FakeGamesServer server;
    server.up = false;
    AnalyticsRun run(server);
    run.h.Frames(1);
    for (int i = 0; i < 3; ++i) {
        run.h.app.SetPaused(true);
        run.h.app.SetPaused(false);
        run.h.Frames(1);
    }
    EXPECT_EQ(run.analytics->OutboxSize(), 3u);

    // Backoff: ten seconds of a dead server see a handful of attempts, not one per frame.
    const size_t before = server.sent.size();
    run.h.Frames(600);
    const size_t attempts = server.sent.size() - before;
    EXPECT_GE(attempts, 2u);
    EXPECT_LE(attempts, 4u);
    EXPECT_EQ(run.analytics->OutboxSize(), 3u);

    server.up = true;
    run.h.Frames(60 * int(AnalyticsManager::RETRY_MAX) / 4);  // within the longest wait reached so far
    EXPECT_TRUE(run.FlushOutbox());
    EXPECT_EQ(server.stored.size(), 3u);
    // While the server was down it stored nothing, so the earlier attempts must not show up as
    // repeats.
    EXPECT_EQ(server.duplicates, 0);
}

TEST(AnalyticsOutboxTest, AKillBetweenSendAndAcknowledgementResendsWithoutCountingTwice) {
    FakeGamesServer server;
    // The server stores the document but its answer never arrives. The client cannot tell this
    // from a failed send, so it has to keep the document.
    server.loseAnswers = true;
    TempDir snapshot;
    {
        AnalyticsRun first(server);
        first.h.Frames(1);
        first.root->OnGameStarted(1);
        first.h.Frames(10);
        first.root->OnGameFinished(true);
        first.h.app.SetPaused(true);
        first.h.Frames(5);
        // The files are copied while the first run is still alive. Leaving the scope closes the
        // database in an orderly way, and that could merge or remove the -wal file a killed
        // process would leave.
        ASSERT_EQ(server.stored.size(), 1u) << "the server stored it; its answer is lost";
        // The process dies here: its files are what the next run finds.
        AnalyticsRun::CopyOutbox(first.h.prefs.Folder(), snapshot.Path());
    }
    server.loseAnswers = false;
    AnalyticsRun second(server, snapshot.Path());
    second.h.Frames(1);
    EXPECT_TRUE(second.FlushOutbox());
    EXPECT_EQ(server.stored.size(), 1u);
    // The second run sends the same key again and the server counts a duplicate instead of a
    // second session. Delivery may therefore repeat, but the totals do not.
    EXPECT_EQ(server.duplicates, 1) << "resent once, stored once";
    EXPECT_EQ(server.stored.begin()->second.session->nb_win, 1);
}

TEST(AnalyticsOutboxTest, ARefusedDocumentIsDroppedAndAServerErrorKept) {
    struct Case {
        long status;
        size_t left;
    };
    // A status of 400, 403 or 413 would be the same on a resend, so the document is dropped. 429
    // is also in the 400 range but only asks the client to slow down, so it is kept like 500 and
    // 503.
    for (const Case c : {Case{400, 0}, Case{403, 0}, Case{413, 0}, Case{503, 1}, Case{500, 1}, Case{429, 1}}) {
        SCOPED_TRACE(c.status);
        FakeGamesServer server;
        server.forcedStatus = c.status;
        AnalyticsRun run(server);
        run.h.Frames(1);
        run.h.app.SetPaused(true);
        run.h.Frames(3);
        EXPECT_EQ(run.analytics->OutboxSize(), c.left);
    }
}

TEST(AnalyticsOutboxTest, ADocumentTheServerFailsOnNeitherBlocksTheOthersNorStaysForEver) {
    struct Case {
        long status;
        bool givenUp;
    };
    // 500: the server fails on this document; 503: the server as a whole is unavailable.
    for (const Case c : {Case{500, true}, Case{503, false}}) {
        SCOPED_TRACE(c.status);
        FakeGamesServer server;
        server.failingStatus = c.status;
        AnalyticsRun run(server);
        run.h.Frames(1);
        // The key is taken before the first pause, which makes this session the oldest document,
        // the one that would hold up the two after it if it were not moved behind them.
        const std::string poisoned = *run.analytics->GetSession().key;
        server.failingKeys.insert(poisoned);
        for (int i = 0; i < 3; ++i) {
            run.h.app.SetPaused(true);
            run.h.app.SetPaused(false);
            run.h.Frames(1);
        }
        // One minute of frames leaves room for repeated retries with growing waits, enough to pass
        // the error limit in the 503 row.
        run.h.Frames(60 * 60);

        EXPECT_EQ(server.stored.size(), 2u) << "the later sessions went out";
        EXPECT_EQ(server.stored.count(poisoned), 0u);
        size_t attempts = 0;
        // Each comparison adds 1 when the request body contains the poisoned key and 0 otherwise,
        // so the sum is the number of tries for that document alone.
        for (const HttpRequest& request : server.received) attempts += request.body.find(poisoned) != std::string::npos;
        if (c.givenUp) {
            EXPECT_EQ(attempts, size_t(AnalyticsManager::MAX_SERVER_ERRORS));
            EXPECT_EQ(run.analytics->OutboxSize(), 0u);
        } else {
            EXPECT_GT(attempts, size_t(AnalyticsManager::MAX_SERVER_ERRORS)) << "an outage costs no document";
            EXPECT_EQ(run.analytics->OutboxSize(), 1u);
        }
    }
}

TEST(AnalyticsOutboxTest, ADocumentMovedBehindKeepsItsAttemptsAcrossRuns) {
    TempDir folder;
    const auto file = folder.Path() / "outbox.db";
    {
        SessionOutbox outbox(file);
        outbox.Add("a", "1");
        outbox.Add("b", "2");
        // MoveBehind returns the attempts after the move, or nothing for an unknown key. The order
        // becomes b, a, and c then joins the end: b, a, c.
        EXPECT_EQ(outbox.MoveBehind("a", true), 1);
        EXPECT_EQ(outbox.MoveBehind("zz", true), std::nullopt);
        EXPECT_EQ(outbox.Oldest()->key, "b");
        outbox.Add("c", "3");
    }
    SessionOutbox outbox(file);
    EXPECT_EQ(outbox.Oldest()->attempts, 0);
    outbox.Remove("b");
    EXPECT_EQ(outbox.Oldest()->key, "a") << "a new document goes behind the one moved earlier";
    EXPECT_EQ(outbox.Oldest()->attempts, 1);
    // With false the document still moves, leaving c in front, but its count stays at 1. This is
    // how an outage can rotate the queue without bringing a document nearer to being given up.
    EXPECT_EQ(outbox.MoveBehind("a", false), 1) << "a failure that is not the document's counts nothing";
    EXPECT_EQ(outbox.Oldest()->key, "c");
}

TEST(AnalyticsOutboxTest, AFileFromBeforeAttemptsWereCountedIsKept) {
    TempDir folder;
    const auto file = folder.Path() / "outbox.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // This table has no column for attempts. Opening it must add one without losing the row,
        // which then starts at 0 and counts to 1 on its first failure.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, session_key TEXT NOT NULL "
                               "UNIQUE, document TEXT NOT NULL); INSERT INTO outbox (session_key, document) "
                               "VALUES ('old', '{}')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    SessionOutbox outbox(file);
    EXPECT_TRUE(outbox.IsPersistent());
    ASSERT_TRUE(outbox.Oldest());
    EXPECT_EQ(outbox.Oldest()->key, "old");
    EXPECT_EQ(outbox.Oldest()->attempts, 0);
    EXPECT_EQ(outbox.MoveBehind("old", true), 1);
}

TEST(AnalyticsOutboxTest, ACorruptOutboxFileIsMovedAsideAndANewOneStarted) {
    TempDir folder;
    // These bytes lack the header of an SQLite database. SQLite may report that only at the first
    // statement, after the open call has succeeded, so the outbox has to recover from a late error
    // too.
    folder.Write(AnalyticsManager::OUTBOX_FILE, std::string(4096, 'x'));
    SessionOutbox outbox(folder.Path() / AnalyticsManager::OUTBOX_FILE);
    EXPECT_TRUE(outbox.IsPersistent());
    EXPECT_TRUE(outbox.Add("k", "{}"));
    EXPECT_EQ(outbox.Size(), 1u);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    // The bad file is renamed rather than deleted, so exactly one file with the marker in its name
    // must be left beside the new database.
    EXPECT_EQ(aside, 1);
}

TEST(AnalyticsOutboxTest, OrderIsKeptAndRemovalIsByKey) {
    TempDir folder;
    const auto file = folder.Path() / "outbox.db";
    {
        SessionOutbox outbox(file);
        outbox.Add("a", "1");
        outbox.Add("b", "2");
    }
    // The file is opened again after the first outbox is destroyed, so the order checked here
    // comes from disk.
    SessionOutbox outbox(file);
    ASSERT_EQ(outbox.Size(), 2u);
    EXPECT_EQ(outbox.Oldest()->key, "a");
    outbox.Remove("a");
    EXPECT_EQ(outbox.Oldest()->document, "2");
    outbox.Remove("b");
    EXPECT_FALSE(outbox.Oldest());
}

TEST(AnalyticsOutboxTest, AFullOutboxDropsItsOldestDocuments) {
    SessionOutbox outbox;
    // Five more documents than the limit push out k0 to k4, which makes k5 the oldest one left.
    for (int64_t i = 0; i < SessionOutbox::MAX_ENTRIES + 5; ++i) outbox.Add("k" + std::to_string(i), "{}");
    EXPECT_EQ(outbox.Size(), size_t(SessionOutbox::MAX_ENTRIES));
    EXPECT_EQ(outbox.Oldest()->key, "k5");
}

TEST(AnalyticsOutboxTest, TheLimitCountsDocumentsNotTheOnesSentMeanwhile) {
    SessionOutbox outbox;
    outbox.Add("waiting", "{}");
    // At most two documents are held at once, although more than MAX_ENTRIES are added over time.
    // A limit worked out from growing sequence numbers would drop the waiting document by mistake.
    for (int64_t i = 0; i < SessionOutbox::MAX_ENTRIES + 5; ++i) {
        outbox.Add("sent" + std::to_string(i), "{}");
        outbox.Remove("sent" + std::to_string(i));
    }
    ASSERT_EQ(outbox.Size(), 1u);
    EXPECT_EQ(outbox.Oldest()->key, "waiting");
}

}  // namespace
}  // namespace Kestrune::test
