/*
 * Checks how the attribution connector joins its service, takes in the answer and turns ad counts
 * into small codes, with a simulated service in place of the network. A test fixes the key in the
 * environment, boots the root and hands the connector a factory, and only then calls the manager's
 * Init, which needs both in place. The service's answer reaches the connector's record on a later
 * frame and shows up in the analytics session too. The bucket test needs no connection.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "game/base/GameContext.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AttributionConnector.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/SimulatedAttributionSdk.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

/// Sets the attribution key for the scope.
struct ApiKeyScope {
    // A null key removes the variable, so a value from the developer's shell cannot reach the case
    // that wants no key.
    explicit ApiKeyScope(const char* key) {
        if (key) setenv(AttributionConnector::API_KEY_ENV, key, 1);
        else unsetenv(AttributionConnector::API_KEY_ENV);
    }
    ~ApiKeyScope() { unsetenv(AttributionConnector::API_KEY_ENV); }
};

/// Boots the root with the connector on a simulated service the test can read.
struct AttributionRun {
    // The factory captures this, so a run must stay where it was built. It has to be set after
    // Boot, which gives access to the connector, and before Init, which asks for the service.
    explicit AttributionRun(const char* config = R"({"MmpAttribution": true})") : h(config) {
        root = &h.Boot();
        connector = root->mmpManager()->attributionConnector().Get();
        connector->SetSdkFactory([this](const std::string& apiKey) {
            usedKey = apiKey;
            // The answer covers the parsing rules: TRUE in capitals still counts as true, yes does
            // not, and site_id is left out so its field must stay empty.
            auto sdk = std::make_unique<SimulatedAttributionSdk>(std::map<std::string, std::string>{
                {"ad_network", "video-net"}, {"campaign_id", "c-7"}, {"clicked_link", "TRUE"},
                {"is_first_session", "yes"}, {"unknown", "x"}});
            sdk_ = sdk.get();
            return sdk;
        });
    }
    PublisherHarness h;
    VXManager* root = nullptr;
    AttributionConnector* connector = nullptr;
    SimulatedAttributionSdk* sdk_ = nullptr;
    std::string usedKey;
};

TEST(AttributionTest, ConnectsOnceAfterInitAndFillsTheSessionRecord) {
    ApiKeyScope key(kKey);
    AttributionRun run;
    run.h.Frames(1);
    // Sent before Init, this event is dropped and not queued: the list checked at the end holds
    // 5_level_played alone.
    run.root->mmpManager()->SendEvent("before_init");
    EXPECT_FALSE(run.connector->IsConnected()) << "nothing before the mediation SDK is up";

    run.root->mmpManager()->Init();
    ASSERT_TRUE(run.connector->IsConnected());
    EXPECT_EQ(run.usedKey, kKey);
    EXPECT_EQ(run.sdk_->customerUserId, run.root->vxConfig.deviceKey(GameContext::Of(run.h.app.GetScene()).platform.App()));
    EXPECT_TRUE(run.sdk_->revenuesSubscribed);
    run.root->mmpManager()->Init();  // again, as on a resume: the first connection stays
    SimulatedAttributionSdk* first = run.sdk_;
    EXPECT_EQ(run.connector->Sdk(), first);

    EXPECT_FALSE(run.connector->attributionData.is_init) << "the answer comes on a later frame";
    run.h.Frames(1);
    const AttributionData& data = run.connector->attributionData;
    EXPECT_TRUE(data.is_init);
    EXPECT_EQ(data.ad_network, "video-net");
    EXPECT_EQ(data.campaign_id, "c-7");
    EXPECT_FALSE(data.site_id.has_value());
    EXPECT_TRUE(data.clicked_link);
    EXPECT_FALSE(data.is_first_session) << "only the text \"true\" counts";
    EXPECT_TRUE(run.root->analyticsManager()->GetSession().attribution.is_init);

    run.root->mmpManager()->SendEvent("5_level_played");
    run.root->mmpManager()->SetConsent(false);
    EXPECT_EQ(run.sdk_->events, std::vector<std::string>{"5_level_played"});
    EXPECT_FALSE(run.sdk_->optedIn);
}

TEST(AttributionTest, WithoutAValidKeyOrWhenSwitchedOffNothingConnects) {
    struct Case {
        const char* key;
        const char* config;
    };
    // In order: no key, a key that is too short, one of the right length but in lowercase, and a
    // good key with the feature off.
    for (const Case c : {Case{nullptr, R"({"MmpAttribution": true})"}, Case{"abc", R"({"MmpAttribution": true})"},
                         Case{"abcdefghijklmnopqrstuvwxyz012345", R"({"MmpAttribution": true})"},
                         Case{kKey, R"({"MmpAttribution": false})"}}) {
        SCOPED_TRACE(std::string(c.key ? c.key : "(none)") + " " + c.config);
        ApiKeyScope key(c.key);
        AttributionRun run(c.config);
        run.h.Frames(1);
        run.root->mmpManager()->Init();
        EXPECT_FALSE(run.connector->IsConnected());
        run.root->mmpManager()->SetConsent(true);  // harmless without a connection
    }
}

TEST(AttributionTest, AdCountersMapToTheirBuckets) {
    // The pairs sit on the edges of the ranges: 1 to 4 watched give 1, 5 to 9 give 2, and from 50
    // on it stays 7, which fits three bits.
    const std::pair<int, int> inters[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {14, 3}, {15, 4},
                                          {19, 4}, {20, 5}, {24, 5}, {25, 6}, {49, 6}, {50, 7}, {900, 7}};
    for (const auto& [watched, bucket] : inters) EXPECT_EQ(AttributionConnector::InterstitialBucket(watched), bucket) << watched;
    // Rewarded codes rise in steps of 8 and stop at 56, so they leave the low three bits free for
    // the interstitial code.
    const std::pair<int, int> rewards[] = {{0, 0}, {1, 8}, {2, 16}, {3, 24}, {4, 24}, {5, 32}, {9, 32}, {10, 40},
                                           {14, 40}, {15, 48}, {19, 48}, {20, 56}, {300, 56}};
    for (const auto& [watched, bucket] : rewards) EXPECT_EQ(AttributionConnector::RewardedBucket(watched), bucket) << watched;

    AttributionRun run;
    for (int i = 0; i < 5; ++i) run.root->dataManager()->IncrementInterstitialsNb();
    for (int i = 0; i < 2; ++i) run.root->dataManager()->IncrementRewardedsNb();
    EXPECT_EQ(run.connector->GetInters(), 2);
    EXPECT_EQ(run.connector->GetRewards(), 16);
    // Five interstitials give 2 and two rewarded ads give 16; as they share no bits, the two
    // combine to 18 without loss.
    EXPECT_EQ(run.connector->GetInters() | run.connector->GetRewards(), 18) << "one 6-bit value";
}

}  // namespace
}  // namespace Kestrune::test
