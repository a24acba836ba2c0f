// kestrune-server: stores the game's session documents, answers its settings request and serves the
// operators' dashboard.
#include "server/ServerSettings.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Kestrune::Server;

// Exits with 2 when the settings are unusable and with 1 when the store, a game key, the socket or
// serving fails.
int main(int argc, char** argv) {
    CLI::App app{"Kestrune games server: session documents, game settings and the operators' dashboard"};
    std::string settingsFile;
    ServerSettings settings;
    app.add_option("--settings", settingsFile, "JSON settings file (command-line options override it)");
    CLI::Option* host = app.add_option("--host", settings.server.host, "address to listen on")->capture_default_str();
    CLI::Option* port = app.add_option("--port", settings.server.port, "port (0: any free port)")->capture_default_str();
    CLI::Option* prefix = app.add_option("--prefix", settings.server.prefix, "path prefix of the games API")->capture_default_str();
    CLI::Option* db = app.add_option("--db", settings.store.target, "SQLite file, or postgresql://user@host/db")->capture_default_str();
    CLI::Option* sync = app.add_option("--sqlite-sync", settings.store.sqliteSync, "FULL or NORMAL")->capture_default_str();
    CLI::Option* maxBody = app.add_option("--max-body", settings.server.maxBodyBytes, "largest accepted body, bytes")->capture_default_str();
    CLI::Option* threads = app.add_option("--threads", settings.server.threads, "request threads")->capture_default_str();
    // Kept apart from settings.games because the command line adds to the file's list, whereas the
    // other options replace the file's value.
    std::vector<std::string> games;
    app.add_option("--game", games, "accept this game key (repeatable)");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!settingsFile.empty()) {
        // The file first, then whatever the command line named explicitly.
        ServerSettings fromFile;
        if (!LoadSettingsFile(settingsFile, fromFile, error)) {
            std::fprintf(stderr, "kestrune-server: %s\n", error.c_str());
            return 2;
        }
        struct stat info {};
        // The mask 077 covers the group and other permission bits: mode 0640 leaves 040 and warns,
        // 0600 leaves 0. Startup goes on either way.
        if (!fromFile.server.operatorToken.empty() && ::stat(settingsFile.c_str(), &info) == 0 && (info.st_mode & 077))
            std::fprintf(stderr, "kestrune-server: warning: %s holds the operator token and others may read it"
                                 " (chmod 600 it, or use %s)\n", settingsFile.c_str(), kOperatorTokenEnv);
        // An option tests true only when it was given on the command line. Without these tests the
        // built-in defaults would overwrite the file: a file port of 8080 would turn back into
        // 3000 whenever --port was left out.
        if (*host) fromFile.server.host = settings.server.host;
        if (*port) fromFile.server.port = settings.server.port;
        if (*prefix) fromFile.server.prefix = settings.server.prefix;
        if (*db) fromFile.store.target = settings.store.target;
        if (*sync) fromFile.store.sqliteSync = settings.store.sqliteSync;
        if (*maxBody) fromFile.server.maxBodyBytes = settings.server.maxBodyBytes;
        if (*threads) fromFile.server.threads = settings.server.threads;
        settings = std::move(fromFile);
    }
    settings.games.insert(settings.games.end(), games.begin(), games.end());
    // An empty variable counts as unset and leaves the file's token in place.
    if (const char* token = std::getenv(kOperatorTokenEnv); token && *token) settings.server.operatorToken = token;
    // Must follow the last source, so that the values checked are the ones the server will use.
    if (!CheckSettings(settings, error)) {
        std::fprintf(stderr, "kestrune-server: %s\n", error.c_str());
        return 2;
    }

    // Signals go to one waiting thread, which stops the server outside any signal handler. Blocked
    // before any thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs its signals blocked; otherwise their default action would end the process
    // before the waiting thread could stop the server.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<SessionStore> store = SessionStore::Open(settings.store, error);
    if (!store) {
        std::fprintf(stderr, "kestrune-server: %s\n", error.c_str());
        return 1;
    }
    // Covers keys from both the file and the command line. One refused key ends startup before the
    // socket is bound.
    for (const std::string& game : settings.games) {
        if (!store->RegisterGame(game, error)) {
            std::fprintf(stderr, "kestrune-server: game \"%s\": %s\n", game.c_str(), error.c_str());
            return 1;
        }
    }

    ApiServer server(*store, settings.server);
    // Binding comes before the messages below, which need the real port when 0 was configured.
    const int boundPort = server.Bind(error);
    if (boundPort < 0) {
        std::fprintf(stderr, "kestrune-server: %s\n", error.c_str());
        return 1;
    }
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal may arrive before Listen has started, when Stop() would have no effect, so this
        // waits for the server first, up to the default 5 seconds.
        server.WaitUntilRunning();
        server.Stop();
    });
    // Detached because the thread stays in sigwait if Listen returns without a signal; joining it
    // would then keep the process from ending.
    waiter.detach();

    std::printf("kestrune-server: listening on http://%s:%d (%s store, %zu game%s)\n", settings.server.host.c_str(),
                boundPort, store->Backend(), settings.games.size(), settings.games.size() == 1 ? "" : "s");
    std::printf("kestrune-server: the game posts to %s, the dashboard is http://%s:%d/dashboard\n",
                server.SessionPath().c_str(), settings.server.host.c_str(), boundPort);
    if (settings.server.operatorToken.empty())
        std::printf("kestrune-server: no operator token (%s): the dashboard's data stays closed\n", kOperatorTokenEnv);
    // Output to a pipe or file is buffered and Listen blocks until the server stops, so without
    // the flush an operator might not see the address while it runs.
    std::fflush(stdout);
    const bool ok = server.Listen();
    std::printf("kestrune-server: stopped\n");
    return ok ? 0 : 1;
}
