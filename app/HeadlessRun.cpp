/*
 * Runs the game without a window and turns the outcome into a process exit code. RunHeadless picks
 * one of three runs: the bot's series of levels, the scripted demo, or the scene for a fixed
 * number of frames followed by a short report. Each receives the data folder separately from the
 * options and writes to the given stream.
 */
#include "app/HeadlessRun.h"

#include "app/AutoplayRun.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/HeadlessDemo.h"

#include <fmt/format.h>

#include <ostream>
#include <string_view>

namespace Kestrune::App {
namespace {

constexpr int kDefaultHeadlessFrames = 600;

// Standard output is read like the log: the log's secrets stay out of it too.
void say(std::ostream& out, std::string_view line) { out << ash::log::Mask(line) << '\n'; }

// The switch has no default, so compilers that warn about unhandled enum values can point out a
// new state; until it is added here it prints as "?".
const char* stateName(Game::States state) {
    switch (state) {
        case Game::States::None: return "None";
        case Game::States::Home: return "Home";
        case Game::States::Playing: return "Playing";
        case Game::States::Lose: return "Lose";
        case Game::States::Win: return "Win";
    }
    return "?";
}

int runDemo(const AppOptions& options, const std::filesystem::path& dataDir, std::ostream& out) {
    HeadlessDemoOptions demo;
    demo.dataDir = dataDir;
    demo.resourcesRoot = options.resourcesDir;
    demo.seed = options.seed;
    demo.log = &out;
    say(out, "headless demo (data folder " + dataDir.string() + ")");
    const HeadlessDemoResult result = RunHeadlessDemo(demo);
    // Tested before ok, so a demo that was asked to quit exits with 0 whatever its other result.
    if (result.quitRequested) {
        say(out, "demo stopped");
        return 0;
    }
    say(out, result.ok ? "demo finished" : "demo failed");
    return result.ok ? 0 : 1;
}

int runScene(const AppOptions& options, const std::filesystem::path& dataDir, std::ostream& out) {
    GameSessionOptions sessionOptions;
    sessionOptions.dataDir = dataDir;
    sessionOptions.resourcesRoot = options.resourcesDir;
    sessionOptions.seed = options.seed;
    sessionOptions.scene = options.scene;
    // Both sides must be set; otherwise the session keeps its own default screen.
    if (options.width > 0 && options.height > 0) sessionOptions.screen = ScreenSize{options.width, options.height};
    GameSession session(sessionOptions);
    if (!session.Start()) {
        say(out, "the scene '" + options.scene + "' could not be loaded");
        return 1;
    }
    // 0 means that no count was given, so the run lasts 600 frames.
    const int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    session.RunFrames(frames);
    ash::Application& app = session.App();
    say(out, fmt::format("ran {} frames ({:.2f} s of game time), {} root objects, {} live objects",
                         app.GetTime().FrameCount(), app.GetTime().GameTime(), app.GetScene().RootCount(),
                         ash::Object::LiveCount()));
    // A scene without a Game still counts as a successful run and just skips this line; without a
    // DataManager both levels print as 0.
    if (const Game* game = session.Context().services.game.Get()) {
        const DataManager* data = session.Context().services.dataManager.Get();
        say(out, fmt::format("game state {}, level {}, boss level {}", stateName(game->state()),
                             data ? data->GetLevel() : 0, data ? data->BossLevel() : 0));
    }
    say(out, fmt::format("sounds played: {}", session.Audio().Recorded().size()));
    session.Quit();
    return 0;
}

}  // namespace

int RunHeadless(const AppOptions& options, const std::filesystem::path& dataDir, std::ostream& out) {
    // Autoplay is tested first, so it would win over demo if a caller set both; the command line
    // refuses that pair.
    if (options.autoplay) {
        const AutoplayResult result = RunAutoplay(
            AutoplayOptions{.dataDir = dataDir, .resourcesDir = options.resourcesDir, .seed = options.seed,
                            .levels = options.levels},
            out);
        return result.ok ? 0 : 1;
    }
    return options.demo ? runDemo(options, dataDir, out) : runScene(options, dataDir, out);
}

}  // namespace Kestrune::App
