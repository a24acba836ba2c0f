/*
 * Generates load: each client thread builds session documents, posts them one at a time until
 * acknowledged, and now and then repeats its last acknowledged one. The threads share only atomic
 * counters, which are copied into the report once all have joined. Keys and document contents come
 * from a generator per client, so the threads need no lock.
 */
#include "server/load/LoadRun.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace Kestrune::Server {
namespace {

// Builds a random version 4 UUID in the 36-character hyphenated form the session keys have.
std::string Uuid(std::mt19937_64& random) {
    // Clears the top four bits of the third group and sets them to 4, the version digit.
    const uint64_t high = (random() & ~0xf000ull) | 0x4000ull;
    // Sets the top two bits to binary 10, the variant, so the fourth group starts with 8, 9, a or
    // b.
    const uint64_t low = (random() & ~(3ull << 62)) | (2ull << 62);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(high >> 32), unsigned((high >> 16) & 0xffff),
                  unsigned(high & 0xffff), unsigned(low >> 48), static_cast<unsigned long long>(low & 0xffffffffffffull));
    return text;
}

}  // namespace

// The document depends only on the arguments: variant picks the device, sample, country, network
// and the pattern of wins. Variant 7 gives load-device-7, "1-a", "DE" and "NetB".
std::string LoadDocument(const std::string& gameKey, const std::string& sessionKey, int levels, uint64_t variant) {
    static const char* kSamples[] = {"1-control", "1-a", "1-b"};
    static const char* kCountries[] = {"FR", "US", "DE", "BR", "JP"};
    static const char* kNetworks[] = {"NetA", "NetB", "NetC"};
    nlohmann::json games = nlohmann::json::array();
    int won = 0, lost = 0;
    for (int i = 0; i < levels; ++i) {
        // One level in three is lost. With variant 7 and 3 levels the remainders are 1, 2 and 0:
        // two wins, then a loss, so nb_win is 2 and nb_lose is 1, matching the list.
        const bool win = (variant + uint64_t(i)) % 3 != 0;
        (win ? won : lost)++;
        games.push_back({{"level", 1 + i}, {"score", 0.0}, {"status", win ? "WIN" : "LOSE"}, {"playtime", 30000 + 1000 * i}});
    }
    nlohmann::json ad = {{"revenue", 0.01},
                         {"country_code", kCountries[variant % 5]},
                         {"network_name", kNetworks[variant % 3]},
                         {"ad_unit_id", "unit"},
                         {"network_placement", nullptr},
                         {"placement", nullptr},
                         {"creative_id", nullptr}};
    nlohmann::json doc = {
        {"device_key", "load-device-" + std::to_string(variant % 1000)},
        {"device_platform", 2},
        {"device_advertising_id", ""},
        {"device_model", "Loopback"},
        {"device_os_version", "Linux"},
        {"device_memory_size", 8192},
        {"device_processor_count", 8},
        {"device_processor_frequency", 3000},
        {"device_processor_type", "x86_64"},
        {"game_key", gameKey},
        {"game_version", "0.1.0"},
        {"game_ab_testing", kSamples[variant % 3]},
        {"sdk_version", "1.45.2"},
        {"session",
         {{"key", sessionKey},
          {"is_first", false},
          {"is_consent_flow_shown", false},
          {"consent_flow_status", 0},
          {"nb_start", 0},
          {"nb_win", won},
          {"nb_lose", lost},
          {"playtime", 300000},
          {"time_load", 1},
          {"time_no_ads", 280},
          {"time_ads", 20},
          {"fps", 59},
          {"fps_no_ads", 60},
          {"fps_ads", 45},
          {"app_tracking_status", ""},
          {"push_notif_status", ""},
          {"bundleID", "com.kestrune.arena"},
          {"mmp", ""},
          {"mediation", ""},
          {"installerName", nullptr},
          {"events", {{"interstitial_show", 1}}},
          {"games", games},
          {"ads_interstitial", nlohmann::json::array({ad})},
          {"ads_rewarded", nlohmann::json::array()},
          {"ads_banner", nlohmann::json::array()}}}};
    return doc.dump();
}

// Blocks until every client has finished. The deadline is checked only between sessions, so a post
// being retried can carry the run past options.seconds.
LoadReport RunLoad(const LoadOptions& options) {
    std::atomic<int64_t> posted{0}, stored{0}, duplicates{0}, resent{0}, failed{0}, levels{0}, retries{0};
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(options.seconds);
    std::vector<std::thread> clients;
    for (int c = 0; c < options.clients; ++c) {
        clients.emplace_back([&, c] {
            // Gives each client its own sequence: seed 1 starts clients 0 and 1 from 1000003 and
            // 1000004. The multiplier keeps the ranges of neighbouring seeds apart while there are
            // fewer clients than that.
            std::mt19937_64 random(options.seed * 1000003u + uint64_t(c));
            httplib::Client client(options.host, options.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(10, 0);
            // Posts until acknowledged, as the game's outbox does; a transport error is retried with the
            // same body, so a lost answer shows up as a "duplicate" acknowledgement, never a second copy.
            auto post = [&](const std::string& body, bool& duplicate) {
                // The pause grows by 20 ms per attempt, from 20 to 400 ms, so a session given up
                // after 20 attempts has spent 4.2 seconds in pauses alone.
                for (int attempt = 0; attempt < 20; ++attempt) {
                    ++posted;
                    auto answer = client.Post(options.path, body, "application/json");
                    if (answer && answer->status == 200) {
                        duplicate = answer->body.find("\"duplicate\"") != std::string::npos;
                        return true;
                    }
                    ++retries;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
                }
                return false;
            };
            std::string previous;
            for (int64_t n = 1; std::chrono::steady_clock::now() < deadline; ++n) {
                bool duplicate = false;
                // Counts this client's rounds, resends included: with resendEvery 10, rounds 10,
                // 20 and so on repeat a session. Until one has been acknowledged there is nothing
                // to repeat, and the round sends a new one.
                if (!previous.empty() && options.resendEvery > 0 && n % options.resendEvery == 0) {
                    ++resent;
                    if (!post(previous, duplicate)) ++failed;
                    else if (duplicate) ++duplicates;
                    continue;
                }
                const int bodyLevels = 1 + int(random() % 5);
                std::string body = LoadDocument(options.gameKey, Uuid(random), bodyLevels, random());
                if (!post(body, duplicate)) {
                    ++failed;
                    continue;
                }
                // Counts as stored even when the answer said duplicate: the key is new, so an
                // earlier attempt must have been stored and its answer lost.
                ++stored;
                levels += bodyLevels;
                // Reached only after an acknowledgement, so a resend should always be answered as
                // a duplicate.
                previous = std::move(body);
            }
        });
    }
    for (std::thread& t : clients) t.join();
    LoadReport report;
    // Measured after the joins, so the rate is based on the time really taken, including work past
    // the deadline.
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.posted = posted;
    report.stored = stored;
    report.duplicates = duplicates;
    report.resent = resent;
    report.failed = failed;
    report.levels = levels;
    report.retries = retries;
    return report;
}

}  // namespace Kestrune::Server
