#include "tests/app/RunGame.h"

#include <gtest/gtest.h>

namespace Kestrune::App::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToken = "tok-4f9a1c77-client";
constexpr const char* kSdkKey = "sdk-key-0b3e9d2a";

// A configuration file that cannot be read: the JSON reader's report quotes the text where it stopped,
// which is the token pasted into the file by mistake. That report is the first line the game logs.
void writeBrokenConfig(const fs::path& resources) {
    fs::create_directories(resources);
    std::ofstream(resources / "VXConfigData.json")
        << "{\n \"SoundEffect\": true,\n \"SocialClientToken\": \"" << kToken << "\n}\n";
}

TEST(Secrets, NeverPrintedFromTheFirstLineOnNorInTheNarration) {
    const fs::path root = FreshFolder("kestrune-secrets-");
    writeBrokenConfig(root / "resources");
    // The secrets also turn up in the folder names the narration prints.
    const fs::path dataDir = root / kSdkKey;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* narrated;  // a line of the narration, with the secret masked
    };
    const Case cases[] = {
        {"scene run", {"--resources", (root / "resources").string(), "--scene", std::string("Scenes/") + kToken},
         "the scene 'Scenes/***' could not be loaded"},
        {"demo", {"--resources", (root / "resources").string(), "--demo"}, "/***)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run{.args = {"--headless", "--data-dir", dataDir.string()},
                    .environment = {{"KESTRUNE_SOCIAL_CLIENT_TOKEN", kToken},
                                    {"KESTRUNE_MEDIATION_SDK_KEY", kSdkKey}}};
        run.args.insert(run.args.end(), c.args.begin(), c.args.end());
        const GameExit exit = RunGame(run);
        for (const std::string* text : {&exit.out, &exit.err}) {
            EXPECT_EQ(text->find(kToken), std::string::npos) << exit.Describe();
            EXPECT_EQ(text->find(kSdkKey), std::string::npos) << exit.Describe();
        }
        EXPECT_NE(exit.err.find("malformed JSON"), std::string::npos) << "the report is there, masked\n"
                                                                      << exit.Describe();
        EXPECT_NE(exit.out.find(c.narrated), std::string::npos) << exit.Describe();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace Kestrune::App::test
