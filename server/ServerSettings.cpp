/*
 * Reads server settings from a JSON file and checks their limits in a separate step.
 * LoadSettingsFile overlays the file on the values the caller passes in, and CheckSettings judges
 * the result without changing it, so it belongs after the last source of settings. Both return
 * false and put a message in error.
 */
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Kestrune::Server {

bool LoadSettingsFile(const std::string& path, ServerSettings& settings, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the settings file \"" + path + "\"";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Exceptions are off here, so broken syntax yields a discarded value, which fails the object
    // test below like any other non-object. Comments in the file are allowed.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    if (!json.is_object()) {
        error = "the settings file \"" + path + "\" is not a JSON object";
        return false;
    }
    try {
        // An absent member keeps the current value; one of the wrong type throws. Members read
        // before the throw are already stored.
        settings.server.host = json.value("host", settings.server.host);
        settings.server.port = json.value("port", settings.server.port);
        settings.server.prefix = json.value("prefix", settings.server.prefix);
        settings.server.maxBodyBytes = json.value("max_body_bytes", settings.server.maxBodyBytes);
        settings.server.threads = json.value("threads", settings.server.threads);
        settings.server.operatorToken = json.value("operator_token", settings.server.operatorToken);
        settings.store.target = json.value("db", settings.store.target);
        settings.store.sqliteSync = json.value("sqlite_sync", settings.store.sqliteSync);
        if (json.contains("games")) {
            // Appends: one game already listed plus two in the file make three.
            for (const auto& game : json.at("games")) settings.games.push_back(game.get<std::string>());
        }
    } catch (const nlohmann::json::exception& e) {
        // The library says which conversion failed; enough for an operator to find the member.
        error = "the settings file \"" + path + "\" has a member of the wrong type: " + e.what();
        return false;
    }
    return true;
}

bool CheckSettings(const ServerSettings& settings, std::string& error) {
    const std::string& token = settings.server.operatorToken;
    // An empty token passes, so only a token that is set has to meet the minimum length.
    if (!token.empty() && token.size() < kMinTokenLength) {
        error = "the operator token must have at least " + std::to_string(kMinTokenLength) + " characters";
        return false;
    }
    if (settings.server.prefix.empty() || settings.server.prefix[0] != '/') {
        error = "the path prefix must start with '/'";
        return false;
    }
    // The limit itself is accepted: 1024 passes, 1023 does not.
    if (settings.server.maxBodyBytes < 1024) {
        error = "max_body_bytes below 1024 would refuse every session";
        return false;
    }
    return true;
}

}  // namespace Kestrune::Server
