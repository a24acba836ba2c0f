/*
 * Turns the argument list into an AppOptions, or into an exit code and a message when the run
 * should not start. CLI11 fills the fields and checks single values; size and seed arrive as text
 * and are parsed afterwards by the helpers here. Combinations of options are then refused, and
 * only after that is the run mode settled, with later assignments overriding earlier ones. A
 * result without options carries help text (code 0) or an error (nonzero code).
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

namespace Kestrune::App {
namespace {

/// "WxH" with both sides from 1 to kMaxWindowSide; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives "1280" and "720". "1x2x3" leaves "2x3" for the
    // height, which fails because of its trailing text.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The end check refuses trailing text such as "720px", and ec reports a number too large
        // for int. A negative number parses but fails the lower bound.
        return ec == std::errc{} && end == part.data() + part.size() && !part.empty() && out >= 1 &&
               out <= kMaxWindowSide;
    };
    const std::string_view all(text);
    // The width may already be written when the height fails, so the outputs count only when this
    // returns true.
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

}  // namespace

namespace {

ParseResult Refuse(const std::string& message) {
    return ParseResult{std::nullopt, 2, message + "\nRun with --help for the options."};
}

/// A whole decimal number from 0 to 2^64 - 1; a sign, a fraction or trailing text is refused.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 18446744073709551616, one past the largest value, sets an out-of-range error here; "12.5"
    // stops at the dot and fails the end check.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay) {
    AppOptions options;
    // Only a default: the explicit flags, --demo and --screenshot can replace it further down.
    options.mode = hasDisplay ? RunMode::Window : RunMode::Headless;
    bool window = false;
    bool headless = false;

    CLI::App cli{"Kestrune: possess monsters, beat the rival ghosts.", "kestrune"};
    auto* windowFlag = cli.add_flag("--window", window, "Play in a window (the default when a display exists)");
    // Because of the exclusion, giving both flags fails inside parse, so window and headless are
    // not both true below.
    cli.add_flag("--headless", headless, "Run the simulation without a window or sound device")->excludes(windowFlag);
    cli.add_flag("--demo", options.demo, "Headless: play a scripted series of levels and narrate it");
    // The check sees the raw text before conversion, so "1.5", "10x" and numbers too large for int
    // are refused with one message. Zero is refused too, which leaves 0 in options.frames to mean
    // that the option was not given.
    auto* framesOption = cli.add_option("--frames", options.frames, "Frames to run, at least 1 (headless default: 600)")
                             ->check(CLI::Validator(
                                 [](std::string& text) -> std::string {
                                     int value = 0;
                                     const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                                     if (error != std::errc() || end != text.data() + text.size() || value < 1)
                                         return "'" + text + "' is not a whole number of at least 1";
                                     return {};
                                 },
                                 "INT >= 1"));
    std::string seedText;
    cli.add_option("--seed", seedText, "Seed of the run's random source (0 to 18446744073709551615)");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/kestrune)");
    cli.add_option("--resources", options.resourcesDir, "Folder of the game's resources");
    cli.add_option("--scene", options.scene, "Scene template to load");
    cli.add_option("--screenshot", options.screenshot, "Write the framebuffer to this PNG after --frames frames");
    std::string size;
    cli.add_option("--size", size, "Window size in pixels, WxH (default: portrait, shrunk to fit the screen)");
    cli.add_flag("--play,--autostart", options.play, "Window: start the first level at once");
    cli.add_flag("--autoplay", options.autoplay, "The bot plays the player's side (headless: prints one JSON line per level)");
    // The handle is kept for its count(): the value alone cannot tell a typed 5 from the default
    // 5.
    auto* levelsOption = cli.add_option("--levels", options.levels, "Headless --autoplay: levels to play (default: 5)")
                             ->check(CLI::Range(1, 100000));
    cli.add_option("--panel", options.panel, "Open a panel at start: settings, consent, interstitial or rewarded")
        ->check(CLI::IsMember({"settings", "consent", "interstitial", "rewarded"}));
    cli.add_option("--menu", options.menu,
                   "Window: open a game screen at start: monsters, lose, chests (a chest room), achievements, skins or rank")
        ->check(CLI::IsMember({"monsters", "lose", "chests", "achievements", "skins", "rank"}));
    cli.add_option("--language", options.language, "Switch the interface language at start (EN, FR, RU, ZH...)");

    // CLI11's vector overload of parse takes the arguments last first and consumes them, hence a
    // reversed copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first to end with code 0 and
        // the help text.
        return ParseResult{std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        // A zero code would look like success although there are no options to run with, so it
        // becomes 2.
        return ParseResult{std::nullopt, e.get_exit_code() ? e.get_exit_code() : 2,
                           std::string(e.what()) + "\nRun with --help for the options."};
    }
    if (!size.empty() && !ParseSize(size, options.width, options.height)) {
        return ParseResult{std::nullopt, 2,
                           "--size: '" + size + "' is not WxH with sides from 1 to " + std::to_string(kMaxWindowSide) +
                               " (for example 1280x720)\nRun with --help for the options."};
    }
    if (!seedText.empty()) {
        const std::optional<uint64_t> seed = ParseSeed(seedText);
        if (!seed) return Refuse("--seed: '" + seedText + "' is not a whole number from 0 to 18446744073709551615");
        options.seed = *seed;
    }
    if (options.demo && !options.screenshot.empty()) return Refuse("--demo and --screenshot cannot be combined");
    if (options.demo && window) return Refuse("--demo runs headless: it cannot be combined with --window");
    if (options.demo && options.autoplay) return Refuse("--demo and --autoplay cannot be combined");
    // A picture of the bot at play is taken in a window (offscreen without a display), never headless.
    if (options.autoplay && !options.screenshot.empty() && (headless || levelsOption->count() > 0))
        return Refuse("--autoplay with --screenshot plays in a window: not with --headless or --levels");
    if (levelsOption->count() > 0 && !options.autoplay) return Refuse("--levels needs --autoplay");
    // Mirrors the mode choice below, which has not been made yet: without a display, "--autoplay
    // --frames 100" is refused, but adding --window or --screenshot makes it a windowed run that
    // accepts a frame count.
    if (framesOption->count() > 0 &&
        (options.demo || (options.autoplay && options.screenshot.empty() && !window && (headless || !hasDisplay))))
        return Refuse("--frames does not apply to --demo or headless --autoplay (they run until done)");
    if (window) options.mode = RunMode::Window;
    if (headless) options.mode = RunMode::Headless;
    if (options.demo) options.mode = RunMode::Headless;
    if (!options.screenshot.empty()) {
        // A screenshot needs pixels: it renders offscreen when there is no display.
        options.mode = RunMode::Window;
        // At 0 the window loop would save the picture after its first frame; 60 frames of 1/60 s
        // let about a second pass first.
        if (options.frames == 0) options.frames = 60;
    }
    return ParseResult{options, 0, {}};
}

}  // namespace Kestrune::App
