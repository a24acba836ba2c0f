/*
 * Small JSON settings files are written into a temporary folder and put through LoadSettingsFile
 * and CheckSettings. Loading fills a ServerSettings from the file, and checking then judges the
 * values it holds; both answer with a bool and an error text. One test takes a good file through
 * both steps, the other gives each step input it must refuse.
 */
#include "server/ServerSettings.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Kestrune::Server {
namespace {

TEST(ServerSettings, FileFillsTheSettingsItNames) {
    Testing::TempDir dir;
    const std::string path = (dir.Path() / "server.json").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // load opens the same path.
    std::ofstream(path) << R"({"port": 4000, "db": "postgresql://x@h/db", "operator_token": "0123456789abcdef",
                              // comments are allowed in the file
                              "games": ["a", "b"]})";
    ServerSettings settings;
    std::string error;
    ASSERT_TRUE(LoadSettingsFile(path, settings, error)) << error;
    EXPECT_EQ(settings.server.port, 4000);
    EXPECT_EQ(settings.server.host, "127.0.0.1") << "unnamed settings keep their defaults";
    EXPECT_EQ(settings.store.target, "postgresql://x@h/db");
    EXPECT_EQ(settings.games, (std::vector<std::string>{"a", "b"}));
    // The file's token has exactly 16 characters, the shortest length CheckSettings lets pass.
    EXPECT_TRUE(CheckSettings(settings, error)) << error;
}

TEST(ServerSettings, BadFilesAndSettingsAreRefused) {
    Testing::TempDir dir;
    const std::string path = (dir.Path() / "server.json").string();
    struct Case {
        const char* file;
        const char* message;
    };
    // A port in quotes is refused rather than converted, and a list is checked entry by entry, not
    // just for being a list.
    for (const Case& c : {Case{R"({"port": "3000"})", "wrong type"}, Case{R"([1])", "not a JSON object"},
                          Case{R"({"games": [1]})", "wrong type"}}) {
        std::ofstream(path) << c.file;
        ServerSettings settings;
        std::string error;
        EXPECT_FALSE(LoadSettingsFile(path, settings, error)) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << " -> " << error;
    }
    ServerSettings settings;
    std::string error;
    EXPECT_FALSE(LoadSettingsFile((dir.Path() / "missing.json").string(), settings, error));

    settings.server.operatorToken = "short";
    EXPECT_FALSE(CheckSettings(settings, error));
    EXPECT_NE(error.find("at least 16"), std::string::npos);
    // The short token is cleared so that the second refusal does not rest on it but on the prefix.
    settings.server.operatorToken.clear();
    settings.server.prefix = "v";
    EXPECT_FALSE(CheckSettings(settings, error));
}

}  // namespace
}  // namespace Kestrune::Server
