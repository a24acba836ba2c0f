#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::App {

enum class RunMode { Window, Headless };

/// What the command line asked for.
struct AppOptions {
    RunMode mode = RunMode::Window;
    /// A scripted headless run through several levels, narrated on standard output.
    bool demo = false;
    /// Frames to run (0: until quit in a window; a default length headless).
    int frames = 0;
    uint64_t seed = 0x5eed;
    std::string dataDir;
    std::string resourcesDir;
    std::string scene = "Scenes/Game";
    /// Render `frames` frames, write the framebuffer to this PNG and quit.
    std::string screenshot;
    /// Window (and headless screen) size in pixels from --size WxH; 0: the game's portrait default.
    int width = 0;
    int height = 0;
    /// Window: start the first level at once instead of waiting on the home screen.
    bool play = false;
    /// The player's side is played by the bot (headless: a series of levels reported as JSON lines).
    bool autoplay = false;
    /// Headless autoplay: levels to play.
    int levels = 5;
    /// A publisher panel to open once the game started ("settings", "consent", "interstitial", "rewarded").
    std::string panel;
    /// A game screen to open once the home screen shows ("monsters": the monster menu; "lose": the lose screen;
    /// "chests": a chest room; "achievements", "skins", "rank": the achievement screen, the skin shop, the rank panel).
    std::string menu;
    /// Interface language code to switch to at start ("" keeps the stored one).
    std::string language;
};

/// The largest side --size accepts: beyond it no GL framebuffer is guaranteed.
inline constexpr int kMaxWindowSide = 16384;

struct ParseResult {
    std::optional<AppOptions> options;  // none: exit with `exitCode` (help shown, or a usage error)
    int exitCode = 0;
    std::string message;                // help text or the error, for the caller to print
};

/// Parses the command line. `hasDisplay` picks the default mode when neither --window nor --headless is
/// given. Pure: prints nothing and never exits.
ParseResult ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay);

}  // namespace Kestrune::App
