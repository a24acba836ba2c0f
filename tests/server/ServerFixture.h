#pragma once
// A store and a server on a free loopback port for one test, torn down at its end.
#include "server/http/ApiServer.h"
#include "server/store/SessionStore.h"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Kestrune::Server::Testing {

inline constexpr const char* kGameKey = "kestrune-arena-dev";
inline constexpr const char* kToken = "operator-token-for-tests-0123";

/// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Server options with the test's operator token.
ServerOptions OperatorOptions();

class RunningServer {
public:
    /// `target` empty: an SQLite file in a temporary folder. The port is always a free one.
    explicit RunningServer(ServerOptions options = OperatorOptions(), std::string target = "");
    ~RunningServer();

    bool Ok() const { return _port > 0; }
    const std::string& Error() const { return _error; }
    int Port() const { return _port; }
    SessionStore& Store() { return *_store; }
    httplib::Client Client() const;
    /// POSTs `body` to the game's session path as application/json.
    httplib::Result PostSession(const std::string& body, const std::string& type = "application/json") const;
    httplib::Result GetAsOperator(const std::string& path, const std::string& token = kToken) const;

private:
    TempDir _dir;
    ServerOptions _options;
    std::unique_ptr<SessionStore> _store;
    std::unique_ptr<ApiServer> _server;
    std::thread _thread;
    int _port = -1;
    std::string _error;
};

/// A complete session document as the game writes it, with the given key, levels ("WIN", "LOSE",
/// "START" and their playtimes) and one interstitial report per entry of `revenues`.
std::string SessionJson(const std::string& key, const std::string& sample = "1-control",
                        const std::vector<std::pair<std::string, int>>& levels = {{"WIN", 40000}, {"LOSE", 30000}},
                        const std::vector<double>& revenues = {0.01}, const std::string& gameKey = kGameKey);

/// The n-th session key of a test (valid UUID form).
std::string KeyOf(int n);

}  // namespace Kestrune::Server::Testing
