#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Kestrune {

struct HeadlessDemoOptions {
    /// Folder of the preference store; a second run with the same folder continues where this one stopped.
    std::filesystem::path dataDir;
    /// Root of the resources; empty for the repository's resources/ folder.
    std::filesystem::path resourcesRoot;
    /// Levels to win.
    int wins = 9;
    /// Lose the first level once before winning it (the lost level is rebuilt unchanged).
    bool loseFirst = true;
    uint64_t seed = 0x5eed;
    /// Where the run is narrated, one line per step; nullptr for silence.
    std::ostream* log = nullptr;
};

/// What a headless run did and left behind.
struct HeadlessDemoResult {
    bool ok = false;
    /// The run was asked to quit (SIGINT, SIGTERM) and stopped early; the store was saved as at any quit.
    bool quitRequested = false;
    /// Template of every level built, in order ("Maps/Map0", "BossMaps/Map0"...).
    std::vector<std::string> levelsBuilt;
    int levelAtStart = 0, bossLevelAtStart = 0;
    int levelAtEnd = 0, bossLevelAtEnd = 0;
    /// Publisher counters at the end of the run.
    int launchCount = 0, gamesStarted = 0, levelsPlayed = 0, levelsWon = 0;
    /// Effects that reached the audio output.
    size_t winSounds = 0, loseSounds = 0;
};

/// A scripted run with no window and no sound device: home -> playing -> (lose -> home -> playing ->) win ->
/// home, level after level, through the real game loop, publisher root and stores.
HeadlessDemoResult RunHeadlessDemo(const HeadlessDemoOptions& options);

}  // namespace Kestrune
