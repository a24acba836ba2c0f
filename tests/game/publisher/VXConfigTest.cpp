/*
 * Checks how a publisher configuration is put together: defaults from the code, overridden field
 * by field by a JSON asset, with the client token taken from an environment variable. Temporary
 * folders act as the resource root, so a test decides what the asset contains or whether it
 * exists, and the last test reads the committed asset instead. Captured log lines show which
 * problems are reported.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "game/publisher/VXConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Kestrune::test {
namespace {

using GameUtils::VXConfig;
using GameUtils::VXLogCategories;

class VXConfigTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a token left set would reach later tests
    // and break their checks for an empty one.
    void TearDown() override { unsetenv(VXConfig::SOCIAL_CLIENT_TOKEN_ENV); }

    // Must stay above resources, which takes this folder's path while the members are initialised
    // in order.
    TempDir folder;
    ash::Resources resources{ash::Resources::Settings{.root = folder.Path()}};
};

TEST_F(VXConfigTest, TheAssetOverridesTheCodeDefaultsAndMissingOrBrokenFilesFallBack) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file at all
        bool soundEffect;
        float interval;
        VXLogCategories logs;
        size_t warnings;
    };
    // A file that cannot be parsed is dropped whole, with one warning. In the last case the JSON
    // is valid, so only the field holding "yes" keeps its default of false, while the interval of
    // 12 is taken and nothing is logged.
    const Case cases[] = {
        {"no file", nullptr, false, 20.f, VXLogCategories::None, 1},
        {"malformed file", R"({"SoundEffect": true, )", false, 20.f, VXLogCategories::None, 1},
        {"complete file", R"({"SoundEffect": true, "InterstitialInterval": 35, "activeLogs": 3})", true, 35.f,
         VXLogCategories::GUResourceLoad | VXLogCategories::GURequests, 0},
        {"one field of the wrong kind", R"({"SoundEffect": "yes", "InterstitialInterval": 12})", false, 12.f,
         VXLogCategories::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseFolder;
        if (c.file) caseFolder.Write("VXConfigData.json", c.file);
        ash::Resources caseResources{ash::Resources::Settings{.root = caseFolder.Path()}};
        LogCapture log("GameUtils");
        const VXConfig config = VXConfig::Create(caseResources);
        EXPECT_EQ(config.SoundEffect, c.soundEffect);
        EXPECT_EQ(config.InterstitialInterval, c.interval);
        EXPECT_EQ(config.activeLogs, c.logs);
        // None of the files mentions these two fields, so they must show the code defaults in
        // every case.
        EXPECT_EQ(config.ABVersion, 1);
        EXPECT_TRUE(config.UseBanners);
        EXPECT_EQ(log.Count("[GameUtils][CONFIG]"), c.warnings);
    }
}

TEST_F(VXConfigTest, TheDevelopmentServerIsLocal) {
    const VXConfig config;
    // The slash after the port is part of the prefix, so a longer port number starting with the
    // same digits would not match.
    EXPECT_TRUE(config.serverUrlDev.starts_with("http://127.0.0.1:3000/")) << config.serverUrlDev;
    EXPECT_TRUE(config.serverUrlDev.ends_with("/v"));
    EXPECT_TRUE(config.serverUrlProd.empty()) << "a setting, never an address built into the code";
}

TEST_F(VXConfigTest, TheClientTokenComesOnlyFromTheEnvironment) {
    folder.Write("VXConfigData.json", R"({"SocialAppId": "1234", "SocialClientToken": "committed-secret"})");
    {
        LogCapture log("GameUtils");
        const VXConfig config = VXConfig::Create(resources);
        EXPECT_EQ(config.SocialAppId, "1234");
        EXPECT_TRUE(config.SocialClientToken.empty()) << "a token in the asset is refused";
        // The warning has to name the field without quoting its value.
        EXPECT_EQ(log.Count("SocialClientToken"), 1u);
        EXPECT_EQ(log.Count("committed-secret"), 0u) << "and never written to the log";
    }
    setenv(VXConfig::SOCIAL_CLIENT_TOKEN_ENV, "from-the-environment", 1);
    // The asset still holds its own token here, and the one from the environment is used
    // regardless.
    const VXConfig config = VXConfig::Create(resources);
    EXPECT_EQ(config.SocialClientToken, "from-the-environment");
}

TEST_F(VXConfigTest, TheCommittedConfigurationIsADevelopmentOneWithoutSecrets) {
    // Built with default settings rather than the fixture's folder. Create reads the token
    // variable too, so it must be unset for the empty check to hold.
    ash::Resources repository;
    const VXConfig config = VXConfig::Create(repository);
    EXPECT_TRUE(config.SoundEffect) << "the game plays its effects";
    EXPECT_TRUE(config.serverDevMode);
    EXPECT_TRUE(config.SocialClientToken.empty());
    EXPECT_FALSE(config.gameVxId.empty());
}

}  // namespace
}  // namespace Kestrune::test
