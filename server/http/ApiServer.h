#pragma once
// The games server's HTTP side: the game's write path, the game-settings answer, the operators' read
// API and the dashboard page. Handlers run on the server's worker threads; the store is thread-safe.
#include "server/document/SessionDocument.h"

#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace Kestrune::Server {

class SessionStore;

struct ServerOptions {
    /// The loopback address unless an operator opens the server on purpose.
    std::string host = "127.0.0.1";
    /// 0 picks a free port (tests).
    int port = 3000;
    /// The games API lives under prefix + API version ("/v" + "6" + "/analytics/session").
    std::string prefix = "/v";
    size_t maxBodyBytes = 1024 * 1024;
    size_t threads = 16;
    /// Bearer token of the dashboard and the read API; empty keeps them closed.
    std::string operatorToken;
    DocumentLimits limits;
};

/// API version the game puts in every address.
inline constexpr int kApiVersion = 6;

class ApiServer {
public:
    ApiServer(SessionStore& store, ServerOptions options);
    ~ApiServer();

    /// Binds the socket; returns the port, or -1 (then `error` says why).
    int Bind(std::string& error);
    /// Serves until Stop(); call after Bind, typically on its own thread.
    bool Listen();
    /// Stops serving. Only effective once the server runs: a caller that starts Listen on another thread
    /// waits for WaitUntilRunning first.
    void Stop();
    bool IsRunning() const;
    /// Polls until Listen has started, for at most `timeoutMs`; false if it did not.
    bool WaitUntilRunning(int timeoutMs = 5000) const;

    /// The path the game posts its session documents to.
    std::string SessionPath() const;

private:
    void Routes();

    SessionStore& _store;
    ServerOptions _options;
    std::unique_ptr<httplib::Server> _http;
};

}  // namespace Kestrune::Server
