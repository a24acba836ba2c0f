#include "game/publisher/AnalyticsManager.h"

#include "engine/core/Time.h"
#include "game/publisher/VXManager.h"

#include <random>

namespace Kestrune::GameUtils {

void AnalyticsManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetAnalyticsManager(this);
}

void AnalyticsManager::OnStart() { GetSession(); }

SessionData& AnalyticsManager::GetSession() {
    if (!_session) {
        _session.emplace();
        _session->key = CreateGUIDV4();
        _sessionPlaytime = GetTime().GameTime();
    }
    return *_session;
}

std::string AnalyticsManager::GetSessionJson() { return ash::json::ToJson(GetSession()); }

int AnalyticsManager::GetPlaytime(double t) const { return int((GetTime().GameTime() - t) * 1000.0); }

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    if (_gameD) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    GameData game;
    game.level = level;
    _gamePlaytime = GetTime().GameTime();
    session.games.push_back(game);
    _gameD = session.games.size() - 1;
    ++session.nb_start;
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    if (!_gameD) return;
    SessionData& session = GetSession();
    GameData& game = session.games[*_gameD];
    game.score = score;
    game.playtime = GetPlaytime(_gamePlaytime);
    --session.nb_start;
    if (win) {
        game.status = "WIN";
        ++session.nb_win;
    } else {
        game.status = "LOSE";
        ++session.nb_lose;
    }
    _gameD.reset();
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) { GetSession().events[key] += amount; }

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    if (key < 0 || key > 15) return;
    AddEvent("custom_event_" + std::to_string(key), amount);
}

std::string AnalyticsManager::CreateGUIDV4() const {
    // Not the game's seeded source: a replayed seed must never give two sessions the same key.
    static std::mt19937_64 random{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
    const uint64_t high = random();
    const uint64_t low = random();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace Kestrune::GameUtils
