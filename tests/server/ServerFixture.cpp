/*
 * Provides what the server tests share: a temporary directory, a running API server and builders
 * for session documents. RunningServer opens a store, registers one game, binds a port and then
 * serves on its own thread until it is destroyed. Its request helpers talk to that port over real
 * HTTP. KeyOf and SessionJson give predictable input, so tests can work out the expected counts by
 * hand.
 */
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>

namespace Kestrune::Server::Testing {

// The process id keeps parallel test programs apart and the atomic counter keeps directories
// within one program apart. Process ids are reused, so leftovers under the same name are cleared
// first.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("kestrune-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

// The error code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

ServerOptions OperatorOptions() {
    ServerOptions options;
    options.operatorToken = kToken;
    return options;
}

// Each step needs the one before it, and a failure returns early with the reason in _error. An
// empty target means an SQLite file in the fixture's own directory.
RunningServer::RunningServer(ServerOptions options, std::string target) : _options(std::move(options)) {
    // Port 0 lets the system pick a free port, which Bind returns, so tests running side by side
    // do not collide.
    _options.port = 0;
    StoreOptions storeOptions;
    storeOptions.target = target.empty() ? (_dir.Path() / "sessions.sqlite").string() : target;
    _store = SessionStore::Open(storeOptions, _error);
    if (!_store || !_store->RegisterGame(kGameKey, _error)) return;
    _server = std::make_unique<ApiServer>(*_store, _options);
    _port = _server->Bind(_error);
    if (_port <= 0) return;
    _thread = std::thread([this] { _server->Listen(); });
    // Without this wait a test could send its first request before the thread is listening.
    if (!_server->WaitUntilRunning()) {
        _error = "the server did not start listening";
        _port = -1;
    }
}

// The wait keeps Stop from arriving while the thread is still on its way into Listen. The thread
// uses _server, so it is joined before the server is destroyed, and the server refers to the
// store, so the store goes last.
RunningServer::~RunningServer() {
    if (_server) {
        _server->WaitUntilRunning();
        _server->Stop();
    }
    if (_thread.joinable()) _thread.join();
    _server.reset();
    _store.reset();
}

// Every call makes a new client, so requests share no connection state. The timeouts, given in
// seconds, turn a hanging server into a failed result.
httplib::Client RunningServer::Client() const {
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    return client;
}

httplib::Result RunningServer::PostSession(const std::string& body, const std::string& type) const {
    return Client().Post(_options.prefix + "6/analytics/session", body, type.c_str());
}

httplib::Result RunningServer::GetAsOperator(const std::string& path, const std::string& token) const {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Client().Get(path, headers);
}

std::string KeyOf(int n) {
    // The text has 36 characters plus the ending zero. KeyOf(1) gives
    // 00000001-0000-4000-8000-000000001eef, as 7919 is 1eef in hexadecimal.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", unsigned(n), unsigned(n * 7919));
    return text;
}

// The session's counters are derived from the lists, so the document agrees with itself: {WIN,
// LOSE} gives nb_win 1, nb_lose 1 and nb_start 0, and two revenues give interstitial_show 2. The
// session's playtime is fixed and is not the sum of the levels.
std::string SessionJson(const std::string& key, const std::string& sample,
                        const std::vector<std::pair<std::string, int>>& levels, const std::vector<double>& revenues,
                        const std::string& gameKey) {
    nlohmann::json games = nlohmann::json::array();
    int won = 0, lost = 0, open = 0, level = 1;
    for (const auto& [status, playtime] : levels) {
        // Each comparison adds 0 or 1. A status other than these three is still listed as a level
        // but raises no counter.
        won += status == "WIN";
        lost += status == "LOSE";
        open += status == "START";
        games.push_back({{"level", level++}, {"score", 0.0}, {"status", status}, {"playtime", playtime}});
    }
    nlohmann::json ads = nlohmann::json::array();
    for (double revenue : revenues)
        ads.push_back({{"revenue", revenue}, {"country_code", "FR"}, {"network_name", "NetA"}, {"ad_unit_id", "unit-1"},
                       {"network_placement", nullptr}, {"placement", nullptr}, {"creative_id", nullptr}});
    nlohmann::json doc = {
        {"device_key", "device-1"}, {"device_platform", 2}, {"device_advertising_id", ""}, {"device_model", "PC"},
        {"device_os_version", "Linux"}, {"device_memory_size", 16000}, {"device_processor_count", 8},
        {"device_processor_frequency", 3000}, {"device_processor_type", "x86_64"}, {"game_key", gameKey},
        {"game_version", "0.1.0"}, {"game_ab_testing", sample}, {"sdk_version", "1.45.2"},
        {"session",
         {{"key", key}, {"is_first", true}, {"is_consent_flow_shown", false}, {"consent_flow_status", 0},
          {"nb_start", open}, {"nb_win", won}, {"nb_lose", lost}, {"playtime", 120000}, {"time_load", 1},
          {"time_no_ads", 100}, {"time_ads", 20}, {"fps", 58}, {"fps_no_ads", 60}, {"fps_ads", 48},
          {"app_tracking_status", ""}, {"push_notif_status", ""},
          {"attribution",
           {{"is_init", false}, {"advertising_id", nullptr}, {"ad_network", nullptr}, {"campaign_id", nullptr},
            {"campaign_name", nullptr}, {"site_id", nullptr}, {"referrer", nullptr}, {"deferred_deeplink_url", nullptr},
            {"clicked_link", false}, {"is_first_session", false}}},
          {"bundleID", "com.kestrune.arena"}, {"mmp", ""}, {"mediation", ""}, {"installerName", nullptr},
          {"events", {{"interstitial_show", int(revenues.size())}}}, {"games", games}, {"ads_interstitial", ads},
          {"ads_rewarded", nlohmann::json::array()}, {"ads_banner", nlohmann::json::array()}}}};
    // The compact form has no spaces after colons, and tests that edit the text directly depend on
    // that.
    return doc.dump();
}

}  // namespace Kestrune::Server::Testing
