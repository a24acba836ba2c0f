#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace Kestrune::App {
namespace {

/// "WxH" with both sides from 1 to kMaxWindowSide; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc{} && end == part.data() + part.size() && !part.empty() && out >= 1 &&
               out <= kMaxWindowSide;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay) {
    AppOptions options;
    options.mode = hasDisplay ? RunMode::Window : RunMode::Headless;
    bool window = false;
    bool headless = false;

    CLI::App cli{"Kestrune: possess monsters, beat the rival ghosts.", "kestrune"};
    auto* windowFlag = cli.add_flag("--window", window, "Play in a window (the default when a display exists)");
    cli.add_flag("--headless", headless, "Run the simulation without a window or sound device")->excludes(windowFlag);
    cli.add_flag("--demo", options.demo, "Headless: play a scripted series of levels and narrate it");
    cli.add_option("--frames", options.frames, "Frames to run (headless default: 600)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the run's random source");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/kestrune)");
    cli.add_option("--resources", options.resourcesDir, "Folder of the game's resources");
    cli.add_option("--scene", options.scene, "Scene template to load");
    cli.add_option("--screenshot", options.screenshot, "Write the framebuffer to this PNG after --frames frames");
    std::string size;
    cli.add_option("--size", size, "Window size in pixels, WxH (default: portrait, shrunk to fit the screen)");
    cli.add_flag("--play", options.play, "Window: start the first level at once");
    cli.add_option("--panel", options.panel, "Open a panel at start: settings, consent, interstitial or rewarded")
        ->check(CLI::IsMember({"settings", "consent", "interstitial", "rewarded"}));
    cli.add_option("--language", options.language, "Switch the interface language at start (EN, FR, RU, ZH...)");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return ParseResult{std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return ParseResult{std::nullopt, e.get_exit_code() ? e.get_exit_code() : 2,
                           std::string(e.what()) + "\nRun with --help for the options."};
    }
    if (!size.empty() && !ParseSize(size, options.width, options.height)) {
        return ParseResult{std::nullopt, 2,
                           "--size: '" + size + "' is not WxH with sides from 1 to " + std::to_string(kMaxWindowSide) +
                               " (for example 1280x720)\nRun with --help for the options."};
    }
    if (window) options.mode = RunMode::Window;
    if (headless) options.mode = RunMode::Headless;
    if (options.demo) options.mode = RunMode::Headless;
    if (!options.screenshot.empty()) {
        // A screenshot needs pixels: it renders offscreen when there is no display.
        options.mode = RunMode::Window;
        if (options.frames == 0) options.frames = 60;
    }
    return ParseResult{options, 0, {}};
}

}  // namespace Kestrune::App
