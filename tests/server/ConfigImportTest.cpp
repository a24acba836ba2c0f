/*
 * Runs the configuration import against a live settings server and a real asset file, then
 * compares the files on disk with what they held before. Settings go into the server's store
 * through Edit, Import fetches them over HTTP and rewrites the asset, and Read returns the result.
 * SetUp writes a fresh asset for each test, so a test that needs another one overwrites it before
 * calling Import.
 */
#include "tools/configimport/ConfigImport.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Kestrune::Tools {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The leading comment line means this is not strict JSON, so tests must parse it with comments
// ignored. Name and AndroidBanner are covered by the server's answer, Vibration and serverDevMode
// are not, which lets one import show both replaced and kept values.
constexpr const char* kAsset =
    "// Development configuration.\n"
    "{\n \"gameVxId\": \"kestrune-arena-dev\",\n \"Vibration\": true,\n \"Name\": \"Old\",\n"
    " \"AndroidBanner\": \"old-banner\",\n \"serverDevMode\": true\n}\n";

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConfigImportTest : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body. The temporary stream closes at
    // the end of its statement, so the asset is fully written before a test starts.
    void SetUp() override {
        ASSERT_TRUE(_server.Ok()) << _server.Error();
        std::ofstream(_asset) << kAsset;
    }

    // Writes straight to the store, with no HTTP request or operator token involved. A failed
    // ASSERT ends only this helper, and the calling test carries on.
    void Edit(const std::string& settings) {
        std::string normalised = settings, error;
        ASSERT_TRUE(_server.Store().PutGameSettings(Server::Testing::kGameKey, settings, error)) << error;
    }

    // An empty base means the fixture's own server. The address ends in "/v" because the version
    // digit follows it, as in /v6/games/setting.
    ImportResult Import(std::string base = "") {
        ImportOptions options;
        options.assetPath = _asset.string();
        options.baseUrl = base.empty() ? "http://127.0.0.1:" + std::to_string(_server.Port()) + "/v" : base;
        options.platformFilesDir = (_dir.Path() / "GameUtils").string();
        options.timeoutSeconds = 2;
        return ImportConfig(options);
    }

    // The declaration order matters: _asset is initialised from _dir, and destruction runs
    // backwards, so the server closes before the directory goes.
    Server::Testing::TempDir _dir;
    Server::Testing::RunningServer _server;
    fs::path _asset = _dir.Path() / "VXConfigData.json";
};

TEST_F(ConfigImportTest, CopiesTheAnswerIntoTheAsset) {
    // Nested settings end up as flat asset names, for example
    // mediation.adunits.android.interstitial "i-1" as AndroidInterstitial. The platform services
    // value is itself a string holding JSON, and it is written unescaped to a file of its own.
    Edit(R"({"key":"kestrune-arena-dev","name":"Kestrune Arena","social_app_id":"42","social_client_token":"s3cret",)"
         R"("ios_key":"ios-1","platform_services_android":"{\"project\":1}","mediation":{"adunits":{"android":)"
         R"({"interstitial":"i-1","rewarded":"r-1","banner":""}}},"mmps":{"attribution":{"active":false}},)"
         R"("aps_android":{"app_id":"hb-1"}})");
    const ImportResult result = Import();
    ASSERT_TRUE(result.ok) << result.message << " " << result.detail;
    const std::string text = Read(_asset);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("// Development configuration.\n", 0), 0u) << "the comment header is kept";
    const Json asset = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    EXPECT_EQ(asset["Name"], "Kestrune Arena");
    EXPECT_EQ(asset["SocialAppId"], "42");
    EXPECT_EQ(asset["iosStoreId"], "ios-1");
    EXPECT_EQ(asset["AndroidInterstitial"], "i-1");
    EXPECT_EQ(asset["AndroidBanner"], "") << "an empty id in the answer is copied too";
    EXPECT_EQ(asset["MmpAttribution"], false);
    EXPECT_EQ(asset["HeaderBiddingAndroidAppID"], "hb-1");
    EXPECT_EQ(asset["Vibration"], true) << "settings the answer does not cover stay";
    EXPECT_EQ(asset["serverDevMode"], true);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << "no secret reaches the asset";
    EXPECT_EQ(Read(_dir.Path() / "GameUtils" / kAndroidPlatformFile), "{\"project\":1}");
    EXPECT_FALSE(fs::exists(_dir.Path() / "GameUtils" / kIosPlatformFile)) << "no file for an empty answer";
}

TEST_F(ConfigImportTest, LeavesEverythingAsItWasWhenTheAnswerIsNotUsable) {
    struct Case {
        const char* name;
        std::string settings;  // empty: keep the defaults (no name)
        std::string base;
        const char* message;
    };
    const std::string stoppedServer = "http://127.0.0.1:1/v";
    // The order counts, since edits stay in the store for the whole test. The first case must run
    // before any Edit, while the record has no name; the other two set a valid name, so only the
    // address can make them fail.
    const Case cases[] = {
        {"no name in the answer", "", "", "Impossible to import config."},
        {"request fails", R"({"key":"kestrune-arena-dev","name":"Arena"})", stoppedServer, "Impossible to import config."},
        {"unknown address", R"({"key":"kestrune-arena-dev","name":"Arena"})",
         "http://127.0.0.1:" + std::to_string(_server.Port()) + "/elsewhere/v", "Impossible to import config."},
    };
    for (const Case& c : cases) {
        if (!c.settings.empty()) Edit(c.settings);
        const ImportResult result = Import(c.base);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
        // The comparison covers the whole text, so even a reformatted asset would fail, and the
        // platform files folder must not have been created.
        EXPECT_EQ(Read(_asset), kAsset) << c.name;
        EXPECT_FALSE(fs::exists(_dir.Path() / "GameUtils")) << c.name;
    }
}

TEST_F(ConfigImportTest, AnAssetWithoutGameKeyAsksForOne) {
    // Opening the stream truncates the asset from SetUp, so the import sees only this text.
    std::ofstream(_asset) << "{\"gameVxId\": \"\", \"Name\": \"Old\"}";
    const ImportResult result = Import();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Please enter Game Vx Id.");
    EXPECT_EQ(Read(_asset), "{\"gameVxId\": \"\", \"Name\": \"Old\"}");
}

}  // namespace
}  // namespace Kestrune::Tools
