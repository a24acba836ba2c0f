// configimport: fills the publisher configuration asset from the games server's game-settings answer.
#include "tools/configimport/ConfigImport.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    CLI::App app{"Imports a game's settings from the games server into the configuration asset"};
    Kestrune::Tools::ImportOptions options;
    options.assetPath = "resources/VXConfigData.json";
    app.add_option("--asset", options.assetPath, "the configuration asset")->capture_default_str();
    app.add_option("--server", options.baseUrl, "games API base address ending in /v (default: the asset's serverUrlProd)");
    app.add_option("--bundle-id", options.bundleId, "the application's bundle identifier")->capture_default_str();
    app.add_option("--platform-dir", options.platformFilesDir, "folder for the platform files (default: GameUtils/ beside the asset)");
    // CLI11_PARSE returns from main on a bad argument or on --help, so nothing below runs and no
    // file is touched in those cases.
    CLI11_PARSE(app, argc, argv);
    // The token has no command-line option; an unset variable leaves operatorToken empty.
    if (const char* token = std::getenv("KESTRUNE_SERVER_TOKEN")) options.operatorToken = token;

    const Kestrune::Tools::ImportResult result = Kestrune::Tools::ImportConfig(options);
    if (!result.ok) {
        // Both outcomes print result.detail: on failure it explains the message, on success it is
        // the first half of the line, so ImportConfig has to fill it either way.
        std::fprintf(stderr, "Error: %s\n(%s; nothing was changed)\n", result.message.c_str(), result.detail.c_str());
        return 1;
    }
    std::printf("%s into %s\n", result.detail.c_str(), options.assetPath.c_str());
    return 0;
}
