#pragma once
// The settings an operator keeps per game and the game-settings answer built from them: the record the
// configuration import reads ("data" holding "key", "name", the store and service ids, the ad units per
// platform, the attribution services and the header-bidding ids). docs/server.md lists every key.
#include <string>
#include <string_view>

namespace Kestrune::Server {

/// Complete settings of a game that has none yet: every key present, strings empty, services off.
std::string DefaultGameSettings(const std::string& gameKey);

/// Checks an operator's edit: an object with only the known keys, each of its type (absent keys take the
/// defaults). On success `normalised` is the complete record as compact JSON with "key" set to `gameKey`;
/// otherwise `error` says which key is wrong.
bool NormaliseGameSettings(std::string_view text, const std::string& gameKey, std::string& normalised,
                           std::string& error);

/// The answer of the game-settings request: {"data": settings} with the secrets blanked, since anyone
/// who knows a game's key (it ships inside the game) can ask.
std::string GameSettingsAnswer(const std::string& settings);

}  // namespace Kestrune::Server
