#pragma once
// The server's settings: a JSON file an operator keeps, then the command line, then the environment,
// each overriding the one before.
#include "server/http/ApiServer.h"
#include "server/store/SessionStore.h"

#include <string>
#include <vector>

namespace Kestrune::Server {

/// Environment variable holding the operator token (wins over the settings file).
inline constexpr const char* kOperatorTokenEnv = "KESTRUNE_SERVER_TOKEN";
/// Shorter tokens are refused: they could be guessed.
inline constexpr size_t kMinTokenLength = 16;

struct ServerSettings {
    ServerOptions server;
    StoreOptions store;
    /// Game keys that are accepted from the start (more can be added on the dashboard).
    std::vector<std::string> games;
};

/// Reads the settings file: {"host", "port", "prefix", "db", "sqlite_sync", "max_body_bytes", "threads",
/// "operator_token", "games": [...]}, every member optional. False with `error` on a bad file.
bool LoadSettingsFile(const std::string& path, ServerSettings& settings, std::string& error);

/// Final checks after every source was applied; false with `error` when the server must not start.
bool CheckSettings(const ServerSettings& settings, std::string& error);

}  // namespace Kestrune::Server
