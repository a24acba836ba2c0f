#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Kestrune {
class GameSession;
}

namespace Kestrune::App {

struct AutoplayOptions {
    std::filesystem::path dataDir;
    std::filesystem::path resourcesDir;
    uint64_t seed = 0x5eed;
    int levels = 5;
    /// A level still running after this much game time is ended and reported as a timeout.
    float timeLimitSeconds = 300.f;
    /// Called before every frame of play with the level's number and its game seconds so far (tests use it
    /// to script an event into a run).
    std::function<void(GameSession&, int level, double seconds)> beforeFrame;
};

/// One level as the simulator saw it.
struct LevelReport {
    int level = 0;
    std::string templatePath;
    bool boss = false;
    std::string result;  // "win", "lose" or "timeout"
    double seconds = 0.0;
    int possessions = 0;
    int rivalsKilled = 0;
    int playerDeaths = 0;
    int abilitiesUsed = 0;
    /// What the level paid into the coin wallet (a win's coins; 0 otherwise).
    int coins = 0;
};

struct AutoplayResult {
    bool ok = false;
    std::vector<LevelReport> levels;
    /// The stored level number once the run is over.
    int storedLevel = 0;
    /// The coin balance at the end of the run.
    int coinBalance = 0;
};

/// Plays `levels` consecutive levels with the bot on the player's side, as fast as the machine allows, on
/// fixed steps through the real state flow. Writes one JSON line per level and a summary line to `out`.
AutoplayResult RunAutoplay(const AutoplayOptions& options, std::ostream& out);

}  // namespace Kestrune::App
