#pragma once
// Concurrent clients posting session documents on loopback for a bounded time. Some posts resend a
// session already acknowledged, the way a game resends after a lost acknowledgement, so the count at the
// end shows both that nothing was lost and that nothing was stored twice.
#include <cstdint>
#include <string>

namespace Kestrune::Server {

struct LoadOptions {
    std::string host = "127.0.0.1";
    int port = 3000;
    std::string path = "/v6/analytics/session";
    std::string gameKey = "kestrune-load";
    int clients = 32;
    double seconds = 5.0;
    /// One post in `resendEvery` repeats the client's previous session (0: never).
    int resendEvery = 10;
    /// Seeds the session keys: runs against one database must use different seeds.
    uint64_t seed = 1;
};

struct LoadReport {
    int64_t posted = 0;      ///< requests sent, retries included
    int64_t stored = 0;      ///< new sessions acknowledged (as "stored", or "duplicate" after a lost answer)
    int64_t resent = 0;      ///< acknowledged sessions posted again on purpose
    int64_t duplicates = 0;  ///< of those, acknowledged as "duplicate" (all of them, when nothing doubles)
    int64_t retries = 0;     ///< requests repeated after a transport error or a non-200 answer
    int64_t failed = 0;      ///< sessions never acknowledged after every retry
    int64_t levels = 0;      ///< level entries inside the stored sessions
    double seconds = 0;
    double SessionsPerSecond() const { return seconds > 0 ? double(stored) / seconds : 0; }
};

/// A session document as the game writes it, with `levels` levels and a few ad reports.
std::string LoadDocument(const std::string& gameKey, const std::string& sessionKey, int levels, uint64_t variant);

LoadReport RunLoad(const LoadOptions& options);

}  // namespace Kestrune::Server
