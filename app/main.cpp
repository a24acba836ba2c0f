/*
 * Settles everything a run needs, in order: log masking and signal handling, options, a data
 * folder, then the run itself, whose result becomes the process exit code. Parsing can end the
 * program early with its own message and code, while a data folder that cannot be had ends it with
 * 1. A window run that finds no window falls through to a headless run on the same folder.
 */
#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/TempDataDir.h"
#include "app/WindowRun.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/scene/Application.h"
#include "game/base/GameConfig.h"
#include "game/publisher/Secrets.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <iostream>

int main(int argc, char** argv) {
    // First, before anything can be interrupted or logged: a quit signal from here on takes the quit path,
    // and no line written from here on shows a secret.
    ash::Application::InstallSignalHandlers();
    Kestrune::GameUtils::MaskSecretsInLogs();

    using namespace Kestrune::App;
    // Only the presence of a variable counts, so one set to an empty string still makes this true.
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), hasDisplay);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << '\n';
        return parsed.exitCode;
    }
    const AppOptions& options = *parsed.options;

    // Throwaway headless runs never touch the player's own progress unless asked to.
    std::optional<TempDataDir> scratch;
    // A folder named in the options leaves scratch empty. Otherwise scratch has to outlive the
    // run, which is why it is declared in main's own scope and not inside the branch below.
    std::string dataOverride = options.dataDir;
    if (dataOverride.empty() && options.mode == RunMode::Headless && (options.demo || options.autoplay)) {
        scratch.emplace();
        if (!scratch->Ok()) {
            std::cerr << scratch->Error() << '\n';
            return 1;
        }
        dataOverride = scratch->Path().string();
        std::cerr << "using a fresh temporary data folder " << dataOverride << " (removed at exit; --data-dir keeps one)\n";
    }
    const ash::DataDir dataDir = ash::ResolveDataDir(ash::DataDirOptions{.override = dataOverride,
                                                                         .environmentVariable = Kestrune::GameConfig::DATA_DIR_VARIABLE,
                                                                         .folderName = Kestrune::GameConfig::DATA_FOLDER});
    if (!dataDir.Ok()) {
        std::cerr << "no data folder: " << ash::log::Mask(dataDir.error) << '\n';
        return 1;
    }
    if (options.mode == RunMode::Headless) return RunHeadless(options, dataDir.path, std::cout);
    const int code = RunWindow(options, dataDir.path);
    // With a screenshot asked for, kNoWindow (2) goes back to the shell as it is, because the
    // headless run would not write the picture.
    if (code != kNoWindow || !options.screenshot.empty()) return code;
    std::cerr << "no window could be opened; running headless instead\n";
    return RunHeadless(options, dataDir.path, std::cout);
}
