// The store's behaviour on each backend: SQLite always, PostgreSQL on a throw-away instance when its
// server programs are installed.
#include "server/document/SessionDocument.h"
#include "server/store/SessionStore.h"
#include "tests/server/ServerFixture.h"
#include "tests/server/ThrowawayPostgres.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::json;
using Testing::KeyOf;
using Testing::SessionJson;

// Builds records through the real reader, so the store gets what a posted document would give. It
// uses EXPECT because ASSERT cannot be used in a function that returns a value; a refused body
// marks the test as failed but the record is still returned.
SessionRecord Record(const std::string& body) {
    SessionRecord record;
    DocumentError error;
    EXPECT_TRUE(ReadSessionDocument(body, {}, record, error)) << error.Text();
    return record;
}

// Runs each test once per backend, with the parameter naming it. The store is declared last and so
// destroyed first, which closes the SQLite file before the temporary folder is removed.
class SessionStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    // A skip or a fatal failure in here also keeps the test body from running, so the tests can
    // use _store without checking it.
    void SetUp() override {
        if (std::string(GetParam()) == "postgresql") {
            auto& postgres = Testing::ThrowawayPostgres::Get();
            if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL not available: " << postgres.Why();
            // Each test gets a database of its own on the shared instance, so its counts start
            // from zero.
            _options.target = postgres.NewDatabase();
            ASSERT_FALSE(_options.target.empty()) << "cannot create a database on the throw-away instance";
        } else {
            _options.target = (_dir.Path() / "store.sqlite").string();
        }
        Open();
    }

    // Also serves as the restart in the tests: a second call opens the same target again. The
    // reset comes first so that the old store is gone before the new one opens. Registering the
    // game each time works because a known game is accepted again.
    void Open() {
        std::string error;
        _store.reset();
        _store = SessionStore::Open(_options, error);
        ASSERT_TRUE(_store) << error;
        ASSERT_TRUE(_store->RegisterGame(Testing::kGameKey, error)) << error;
    }

    // A failed store is reported here, so callers only tell Stored from Duplicate. The fixed
    // default time keeps results independent of the clock.
    StoreOutcome Put(const std::string& body, int64_t at = 1'800'000'000) {
        std::string error;
        const StoreOutcome outcome = _store->Store(Record(body), at, error);
        EXPECT_NE(outcome, StoreOutcome::Failed) << error;
        return outcome;
    }

    Testing::TempDir _dir;
    StoreOptions _options;
    std::unique_ptr<SessionStore> _store;
};

TEST_P(SessionStoreTest, StoresOncePerSessionKeyAndKeepsItAcrossRestarts) {
    EXPECT_EQ(Put(SessionJson(KeyOf(1))), StoreOutcome::Stored);
    EXPECT_EQ(Put(SessionJson(KeyOf(1), "1-b", {{"WIN", 1}}, {})), StoreOutcome::Duplicate)
        << "a resend is acknowledged but never replaces or doubles the first";
    EXPECT_EQ(Put(SessionJson(KeyOf(2))), StoreOutcome::Stored);
    // After this the store object is new, so the duplicate below can only be recognised from what
    // was saved.
    Open();
    EXPECT_EQ(Put(SessionJson(KeyOf(2))), StoreOutcome::Duplicate);
    EXPECT_EQ(_store->CountSessions(Testing::kGameKey), 2);
    // Two stored sessions with the two default levels each make 4 rows; the single level of the
    // resend adds none.
    EXPECT_EQ(_store->CountLevelRows(), 4);
    std::string error;
    const Json documents = Json::parse(_store->Documents(Testing::kGameKey, 10, 0, error));
    ASSERT_EQ(documents.size(), 2u);
    // The resend carried the sample "1-b", so finding "1-control" in both shows that the first
    // document was kept.
    for (const Json& d : documents) EXPECT_EQ(d["document"]["game_ab_testing"], "1-control");
}

TEST_P(SessionStoreTest, ConcurrentResendsOfOneSessionStoreItOnce) {
    constexpr int kThreads = 12;
    std::atomic<int> stored{0}, duplicates{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run. The rest is captured by
        // reference, which holds since all threads are joined before those variables go away.
        threads.emplace_back([&, t] {
            // Every thread posts the shared session and one of its own, so batches mix both.
            for (const std::string& key : {KeyOf(100), KeyOf(200 + t)}) {
                std::string error;
                switch (_store->Store(Record(SessionJson(key)), 1'800'000'000, error)) {
                    case StoreOutcome::Stored: ++stored; break;
                    case StoreOutcome::Duplicate: ++duplicates; break;
                    case StoreOutcome::Failed: ADD_FAILURE() << error; break;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    // 12 threads make 24 calls: 12 keys of their own and the shared one are stored, 13 in all, and
    // the other 11 calls are duplicates. At two levels per session that leaves 26 level rows.
    EXPECT_EQ(stored, kThreads + 1);
    EXPECT_EQ(duplicates, kThreads - 1);
    EXPECT_EQ(_store->CountSessions(), kThreads + 1);
    EXPECT_EQ(_store->CountLevelRows(), 2 * (kThreads + 1));
}

TEST_P(SessionStoreTest, FiguresOfTheDashboard) {
    // The division drops the remainder, so t0 is the start of a day, 1799971200, and the one-day
    // steps below begin exactly there.
    const int64_t day = 86400, t0 = 1'800'000'000 / day * day;
    // Level 1: times 10, 20, 30 s finished (median 20 s), one left open; level 2: 40 and 60 s (median 50 s).
    Put(SessionJson(KeyOf(1), "1-control", {{"WIN", 10000}, {"LOSE", 40000}}, {0.5}), t0 + 10);
    Put(SessionJson(KeyOf(2), "1-control", {{"LOSE", 30000}, {"WIN", 60000}}, {}), t0 + 20);
    Put(SessionJson(KeyOf(3), "1-a", {{"WIN", 20000}}, {0.25, 0.25}), t0 + day + 5);
    Put(SessionJson(KeyOf(4), "1-a", {{"START", 5000}}, {}), t0 + day + 6);
    std::string error;
    const std::string text = _store->Stats(Testing::kGameKey, t0, day, error);
    ASSERT_FALSE(text.empty()) << error;
    const Json stats = Json::parse(text);

    EXPECT_EQ(stats["totals"]["sessions"], 4);
    // The sessions hold 2 + 2 + 1 + 1 levels. A level with START counts as played but as neither
    // won nor lost, so 3 wins and 2 losses leave one over. Revenue is 0.5 + 0.25 + 0.25 from three
    // impressions.
    EXPECT_EQ(stats["totals"]["levels_played"], 6);
    EXPECT_EQ(stats["totals"]["levels_won"], 3);
    EXPECT_EQ(stats["totals"]["levels_lost"], 2);
    EXPECT_DOUBLE_EQ(stats["totals"]["ad_revenue"].get<double>(), 1.0);
    EXPECT_EQ(stats["totals"]["ad_impressions"], 3);

    ASSERT_EQ(stats["sessions_over_time"].size(), 2u);
    EXPECT_EQ(stats["sessions_over_time"][0]["t"], t0);
    EXPECT_EQ(stats["sessions_over_time"][0]["sessions"], 2);
    EXPECT_EQ(stats["sessions_over_time"][1]["sessions"], 2);

    ASSERT_EQ(stats["levels"].size(), 2u);
    const Json& level1 = stats["levels"][0];
    EXPECT_EQ(level1["played"], 4);
    EXPECT_EQ(level1["unfinished"], 1);
    // Two wins out of the three finished plays; counting the open one would give 2 of 4.
    EXPECT_DOUBLE_EQ(level1["win_rate"].get<double>(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(level1["median_time_ms"].get<double>(), 20000.0) << "the open level's time is left out";
    // With an even number of times the median is the mean of the middle two, (40000 + 60000) / 2.
    EXPECT_DOUBLE_EQ(stats["levels"][1]["median_time_ms"].get<double>(), 50000.0);

    ASSERT_EQ(stats["ab_variants"].size(), 2u);
    // Variants come in order of their name, not of arrival, since the control sessions were stored
    // first.
    const Json& a = stats["ab_variants"][0];
    const Json& control = stats["ab_variants"][1];
    EXPECT_EQ(a["sample"], "1-a");
    EXPECT_EQ(a["sessions"], 2);
    // The variant's one finished level was won, and its open level does not lower the rate. Its
    // revenue of 0.5 is spread over both sessions, including the one without ads.
    EXPECT_DOUBLE_EQ(a["win_rate"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(a["revenue_per_session"].get<double>(), 0.25);
    EXPECT_EQ(control["sample"], "1-control");
    EXPECT_DOUBLE_EQ(control["win_rate"].get<double>(), 0.5);

    // All three impressions share format and country, so they fall into one row.
    ASSERT_EQ(stats["ads"].size(), 1u);
    EXPECT_EQ(stats["ads"][0]["format"], "interstitial");
    EXPECT_EQ(stats["ads"][0]["country"], "FR");
    EXPECT_EQ(stats["ads"][0]["impressions"], 3);

    EXPECT_DOUBLE_EQ(stats["frame_rates"]["fps_no_ads"].get<double>(), 60.0);
    EXPECT_DOUBLE_EQ(stats["frame_rates"]["fps_ads"].get<double>(), 48.0);

    const Json later = Json::parse(_store->Stats(Testing::kGameKey, t0 + day, day, error));
    EXPECT_EQ(later["totals"]["sessions"], 2) << "the period starts at `since`";
}

TEST_P(SessionStoreTest, GameSettingsAreKeptPerGame) {
    std::string error;
    EXPECT_FALSE(_store->IsKnownGame("other"));
    // Settings are refused for a game that is not registered; they do not create it.
    EXPECT_FALSE(_store->PutGameSettings("other", "{}", error));
    ASSERT_TRUE(_store->RegisterGame("other", error)) << error;
    ASSERT_TRUE(_store->PutGameSettings("other", R"({"key":"other","name":"Other"})", error)) << error;
    ASSERT_TRUE(_store->RegisterGame("other", error)) << "registering again keeps the settings";
    Open();
    EXPECT_TRUE(_store->IsKnownGame("other"));
    // The text is compared whole, so settings must come back character for character, even after
    // the reopen.
    EXPECT_EQ(_store->GameSettings("other").value_or(""), R"({"key":"other","name":"Other"})");
    // A game registered without settings still has a record, with an empty name.
    EXPECT_NE(_store->GameSettings(Testing::kGameKey).value_or("").find("\"name\":\"\""), std::string::npos);
    const auto games = _store->Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].name, "Other");
}

TEST_P(SessionStoreTest, RefusesGameKeysThatNeedEscaping) {
    std::string error;
    // Empty keys, slashes, spaces, control characters and bytes beyond ASCII are refused, as is a
    // key of 129 characters. Letters of both cases, digits, underscore, hyphen and dot pass.
    for (const char* key : {"", "a/b", "a b", "x\n", "caf\xc3\xa9"}) EXPECT_FALSE(_store->RegisterGame(key, error)) << key;
    EXPECT_FALSE(_store->RegisterGame(std::string(129, 'k'), error));
    EXPECT_TRUE(_store->RegisterGame("Kestrune_Arena-2.0", error)) << error;
}

// The database server restarting under a running games server: the next session is stored on a new
// connection, and nothing stored before is lost or doubled.
TEST(SessionStorePostgres, SurvivesADatabaseRestart) {
    auto& postgres = Testing::ThrowawayPostgres::Get();
    if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL not available: " << postgres.Why();
    StoreOptions options;
    options.target = postgres.NewDatabase();
    std::string error;
    auto store = SessionStore::Open(options, error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->RegisterGame(Testing::kGameKey, error));
    ASSERT_EQ(store->Store(Record(SessionJson(KeyOf(1))), 1'800'000'000, error), StoreOutcome::Stored) << error;
    ASSERT_TRUE(postgres.Restart());
    // The store was opened before the restart, so its connection is dead by now and it must
    // connect again within this call.
    EXPECT_EQ(store->Store(Record(SessionJson(KeyOf(2))), 1'800'000'000, error), StoreOutcome::Stored) << error;
    // The first session was acknowledged before the server was stopped, so it must still be found
    // afterwards.
    EXPECT_EQ(store->Store(Record(SessionJson(KeyOf(1))), 1'800'000'000, error), StoreOutcome::Duplicate) << error;
    EXPECT_EQ(store->CountSessions(), 2);
}

// The generator puts the backend's name into the test names; without it they would end in 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, SessionStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Kestrune::Server
