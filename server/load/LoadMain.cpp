// kestrune-server-load: measures stored sessions per second with concurrent clients on loopback, then
// checks the store holds exactly the acknowledged sessions (none lost, none twice).
#include "server/http/ApiServer.h"
#include "server/load/LoadRun.h"
#include "server/store/SessionStore.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

using namespace Kestrune::Server;

// Runs the server and its clients in one process and compares two independent counts: what the
// clients saw acknowledged and how far the store grew. The exit code is 0 only when they agree.
int main(int argc, char** argv) {
    CLI::App app{"Load program of the games server: sessions per second on loopback"};
    std::string db;
    LoadOptions load;
    std::string sync = "FULL";
    size_t threads = 32;
    app.add_option("--db", db, "SQLite file or postgresql:// URI (default: a fresh SQLite file in a temp folder)");
    app.add_option("--clients", load.clients, "concurrent clients")->capture_default_str();
    app.add_option("--seconds", load.seconds, "how long to post")->capture_default_str();
    app.add_option("--resend-every", load.resendEvery, "one post in N resends an acknowledged session")->capture_default_str();
    app.add_option("--sqlite-sync", sync, "FULL or NORMAL")->capture_default_str();
    app.add_option("--threads", threads, "server request threads")->capture_default_str();
    // Replaces the default seed of 1 with 0, which stands for "not given"; an explicit --seed 0
    // therefore also gets a random seed.
    load.seed = 0;
    app.add_option("--seed", load.seed, "seed of the session keys (default: a fresh one, so runs on one database never share keys)");
    CLI11_PARSE(app, argc, argv);
    // Two draws fill the 64 bits: the first is shifted into the upper half, the second covers the
    // lower.
    if (load.seed == 0) load.seed = (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();

    std::filesystem::path scratch;
    if (db.empty()) {
        // The process id keeps runs going on at the same time in separate folders.
        scratch = std::filesystem::temp_directory_path() / ("kestrune-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        db = (scratch / "load.sqlite").string();
    }
    std::string error;
    StoreOptions storeOptions;
    storeOptions.target = db;
    storeOptions.sqliteSync = sync;
    auto store = SessionStore::Open(storeOptions, error);
    if (!store || !store->RegisterGame(load.gameKey, error)) {
        std::fprintf(stderr, "kestrune-server-load: %s\n", error.c_str());
        return 1;
    }
    // The database may already hold rows from earlier runs, so only growth is compared: 500
    // sessions before and 620 after count as 120.
    const int64_t sessionsBefore = store->CountSessions(load.gameKey);
    const int64_t levelsBefore = store->CountLevelRows();

    ServerOptions serverOptions;
    // Port 0 lets Bind choose a free port; its return value must reach load.port before the
    // clients start.
    serverOptions.port = 0;
    serverOptions.threads = threads;
    ApiServer server(*store, serverOptions);
    load.port = server.Bind(error);
    if (load.port < 0) {
        std::fprintf(stderr, "kestrune-server-load: %s\n", error.c_str());
        return 1;
    }
    std::thread serving([&] { server.Listen(); });
    // Stop() works only on a running server, so a run that ended before Listen had started could
    // leave the join below waiting.
    server.WaitUntilRunning();
    LoadReport report = RunLoad(load);
    server.Stop();
    serving.join();

    const int64_t storedNow = store->CountSessions(load.gameKey) - sessionsBefore;
    const int64_t levelsNow = store->CountLevelRows() - levelsBefore;
    // With 100 new sessions holding 300 levels and 11 resends, this needs growth of exactly 100
    // and 300, 11 duplicate answers and no failures. A session whose answers were all lost may
    // still be stored, so any failure rules out an exact result.
    const bool exact = storedNow == report.stored && levelsNow == report.levels && report.failed == 0 &&
                       report.duplicates == report.resent;
    std::printf("backend %s, %d clients, %.1f s: %lld posts, %lld stored, %lld resent and acknowledged as duplicates,"
                " %lld retried requests, %lld never acknowledged\n",
                store->Backend(), load.clients, report.seconds, static_cast<long long>(report.posted),
                static_cast<long long>(report.stored), static_cast<long long>(report.duplicates),
                static_cast<long long>(report.retries), static_cast<long long>(report.failed));
    std::printf("%.0f sessions/s stored; the store holds %lld new sessions and %lld level rows (%s)\n",
                report.SessionsPerSecond(), static_cast<long long>(storedNow), static_cast<long long>(levelsNow),
                exact ? "exactly the acknowledged ones" : "MISMATCH");
    // The store is released before its folder is deleted. With --db, scratch stays empty and the
    // database is kept.
    store.reset();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return exact ? 0 : 1;
}
