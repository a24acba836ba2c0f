/*
 * Drives the ads manager inside a fully booted publisher root, with a simulated ad service behind
 * it, and checks what callers, counters, revenue records and the game clock see. A case writes its
 * simulation settings, boots the root, then steps frames by hand, because ads load and play as
 * frames pass. The show cases share one path: about three seconds to load, a request with its
 * immediate answer, then enough frames for the ad to end and the callback to arrive. Table-driven
 * cases boot a fresh harness for each row, so nothing held or counted carries over to the next.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/sim/SimulatedAdService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

// The JSON object is left open here; Config adds any extra settings and the closing brace. The
// interval of 20 seconds is what the interstitial waits below are measured against.
constexpr const char* kUnits =
    R"({"AndroidInterstitial": "inter", "AndroidRewarded": "rew", "AndroidBanner": "ban", "InterstitialInterval": 20)";

// The publisher root over the simulated ad service, with every format configured and ads that always fill
// and are watched to the end unless a case says otherwise.
struct AdsFixture {
    // The member h is already built when this body runs, but nothing has booted yet. The
    // simulation file has to be written before Boot so that the booted service starts with the
    // case's rates.
    explicit AdsFixture(const std::string& simulation = "{}") {
        h.folder.Write("AdSimulation.json", simulation);
        root = &h.Boot();
        ads = root->adsManager().Get();
        sim = root->GetNode().GetComponent<SimulatedAdService>();
    }
    // A non-empty extra must start with a comma, because kUnits ends right after its last value.
    static std::string Config(const std::string& extra) { return std::string(kUnits) + extra + "}"; }
    // Adding a half rounds to the nearest frame, so a quotient slightly below 30 still gives 30
    // frames for 3 seconds at 0.1 rather than being cut to 29.
    void Seconds(float s, float dt = 0.1f) { h.Frames(int(s / dt + 0.5f), dt); }

    PublisherHarness h{Config("")};
    // These pointers borrow objects that belong to the root booted by h, so they must not be used
    // after the fixture is gone.
    VXManager* root = nullptr;
    AdsManager* ads = nullptr;
    SimulatedAdService* sim = nullptr;
};

// Rates of 0 and 1 take chance out of the case: an ad loads, runs to its end and is not clicked.
constexpr const char* kAlwaysWatched = R"({"fillRate": 1, "skipRate": 0, "clickRate": 0})";

TEST(AdsTest, FirstInterstitialOfARunIsRefusedAndForceBypassesOnlyTheInterval) {
    AdsFixture f(kAlwaysWatched);
    f.Seconds(3.f);  // initialised, first ads loaded
    ASSERT_TRUE(f.sim->IsReady(AdFormat::Interstitial, "inter"));

    int continued = 0;
    // A refusal still runs the continuation before the call returns, so a caller can put its next
    // step there without looking at the result. This first request also opens the way for the
    // forced one below.
    EXPECT_FALSE(f.ads->ShowInterstitial([&] { ++continued; }, -1.f, true)) << "first request, even forced";
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(f.ads->ShowInterstitial([&] { ++continued; })) << "the interval has not passed";
    EXPECT_EQ(continued, 2);
    EXPECT_TRUE(f.ads->ShowInterstitial([&] { ++continued; }, -1.f, true)) << "force skips the interval";
    EXPECT_EQ(continued, 2) << "called only once the ad closed";
    EXPECT_TRUE(f.ads->interstitialVisible());
    f.Seconds(6.f);
    EXPECT_EQ(continued, 3);
    EXPECT_FALSE(f.ads->IsInterstitialOrRewardedVisible());

    f.Seconds(2.f);  // reloaded, but the interval restarted when the ad closed
    EXPECT_FALSE(f.ads->IsInterstitial());
    EXPECT_TRUE(f.ads->IsInterstitial(true));
    // With the 2 seconds above, at least 21 seconds have passed since the ad closed, which is more
    // than the interval of 20, so the next request needs no force.
    f.Seconds(19.f);
    EXPECT_TRUE(f.ads->ShowInterstitial([&] { ++continued; }));
    f.Seconds(6.f);
    EXPECT_EQ(continued, 4);
    // Four requests were made but two ads appeared. Refusals must leave the stored total, the
    // event counter and the revenue list untouched.
    EXPECT_EQ(f.root->dataManager()->GetInterstitialsNb(), 2);
    EXPECT_EQ(f.root->analyticsManager()->GetSession().events["interstitial_show"], 2);
    EXPECT_EQ(f.root->analyticsManager()->GetSession().ads_interstitial.size(), 2u);
}

TEST(AdsTest, RewardedOutcomes) {
    // The return value and the callback are separate answers. A true result means the request was
    // accepted, not that a reward follows: the display failure returns true and has already called
    // back with false.
    struct Case {
        const char* name;
        const char* simulation;
        bool shown;                         // ShowRewarded's answer
        std::vector<bool> callbacks;        // after the video
        std::vector<bool> callbacksAtOnce;  // right after the request
    };
    const Case cases[] = {
        {"watched to the end", R"({"fillRate": 1, "skipRate": 0})", true, {true}, {}},
        {"closed early", R"({"fillRate": 1, "skipRate": 1})", true, {false}, {}},
        {"nothing loaded", R"({"fillRate": 0})", false, {false}, {false}},
        // A display failure still answers, or a caller waiting to continue would never hear back.
        {"display failed", R"({"fillRate": 1, "displayFailureRate": 1})", true, {false}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f(c.simulation);
        f.Seconds(3.f);
        std::vector<bool> got;
        EXPECT_EQ(f.ads->ShowRewarded([&](bool granted) { got.push_back(granted); }), c.shown);
        EXPECT_EQ(got, c.callbacksAtOnce);
        f.Seconds(12.f);
        // Comparing the whole list also proves that the callback ran exactly once. A second late
        // answer after a refusal or a failure would make the list longer.
        EXPECT_EQ(got, c.callbacks);
        EXPECT_FALSE(f.ads->rewardedVisible());
    }
}

TEST(AdsTest, ARewardedRequestDuringAVideoIsAnsweredAtOnceAndTheFirstCallerStillHearsBack) {
    AdsFixture f(kAlwaysWatched);
    f.Seconds(3.f);
    std::vector<std::string> got;
    ASSERT_TRUE(f.ads->ShowRewarded([&](bool granted) { got.push_back(granted ? "first:yes" : "first:no"); }));
    // The refused request must not replace the callback kept for the running video. The order in
    // the list shows it: the second caller is answered first, and the first one when the video
    // ends.
    EXPECT_FALSE(f.ads->ShowRewarded([&](bool granted) { got.push_back(granted ? "second:yes" : "second:no"); }));
    f.Seconds(12.f);
    EXPECT_EQ(got, (std::vector<std::string>{"second:no", "first:yes"}));
}

TEST(AdsTest, ClicksAndBannerLoadsAreCountedAndEveryRevenueIsRecorded) {
    AdsFixture f(R"({"fillRate": 1, "skipRate": 0, "clickRate": 1, "bannerRefreshSeconds": 30})");
    f.Seconds(3.f);
    ASSERT_TRUE(f.ads->ShowRewarded([](bool) {}));
    f.Seconds(12.f);
    // The case lasts 3 + 12 + 30 = 45 seconds. A banner loaded in the first 3 seconds refreshes
    // once after 30 and would need about 60 for a second refresh, hence the count of 2.
    f.Seconds(30.f);  // one banner refresh
    SessionData& session = f.root->analyticsManager()->GetSession();
    EXPECT_EQ(session.events["rewarded_show"], 1);
    EXPECT_EQ(session.events["rewarded_click"], 1);
    EXPECT_EQ(session.events["banner_show"], 2) << "the first load and one refresh";
    EXPECT_EQ(session.ads_rewarded.size(), 1u);
    EXPECT_EQ(session.ads_banner.size(), 2u);
    // Stops the test before the indexing below, which would be undefined on an empty vector; the
    // size check above only records a failure and carries on.
    ASSERT_FALSE(session.ads_rewarded.empty());
    EXPECT_EQ(session.ads_rewarded[0].country_code, "US");
    EXPECT_EQ(session.ads_rewarded[0].ad_unit_id, "rew");
    EXPECT_EQ(f.root->dataManager()->GetRewardedsNb(), 1);
}

TEST(AdsTest, AnInterstitialThatFailsToDisplayStillContinuesTheCaller) {
    AdsFixture f(R"({"fillRate": 1, "displayFailureRate": 1})");
    f.Seconds(3.f);
    f.ads->ShowInterstitial();  // arms the gate
    int continued = 0;
    // The request is accepted now and the display fails only after the half-second delay, so the
    // result is true. The failure must then both run the continuation and take the overlay away,
    // or the game would stay covered.
    EXPECT_TRUE(f.ads->ShowInterstitial([&] { ++continued; }, 0.5f, true));
    EXPECT_TRUE(f.ads->InterstitialOverlay()->GetNode().ActiveSelf()) << "delayed: the overlay covers the wait";
    f.Seconds(1.f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(f.ads->InterstitialOverlay()->GetNode().ActiveSelf());
}

TEST(AdsTest, TheGameClockStopsWhileAnAdIsOnScreenAndComesBackAtItsSpeed) {
    AdsFixture f(kAlwaysWatched);
    f.Seconds(3.f);
    // A speed other than 1 tells restoring the previous scale apart from simply resetting it to
    // normal.
    f.h.app.GetTime().SetTimeScale(0.75f);
    ASSERT_TRUE(f.ads->ShowRewarded([](bool) {}));
    EXPECT_TRUE(f.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(f.h.app.GetTime().TimeScale(), 0.f);
    const double gameTime = f.h.app.GetTime().GameTime();
    f.Seconds(5.f);
    EXPECT_EQ(f.h.app.GetTime().GameTime(), gameTime) << "the ad's countdown runs on the real clock";
    EXPECT_GT(f.sim->AdRemaining(), 0.f);
    f.Seconds(6.f);
    EXPECT_FALSE(f.ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(f.h.app.GetTime().TimeScale(), 0.75f);
}

// Returns -1 when no impression was logged or it has no value parameter, which cannot be confused
// with the positive revenues used here. The parameter must hold a double, since std::get throws on
// another alternative.
double ImpressionValue(const AppAnalyticsManager& app) {
    const auto* params = app.LastParameters("ad_impression");
    if (!params) return -1.0;
    for (const auto& [name, value] : *params)
        if (name == "value") return std::get<double>(value);
    return -1.0;
}

TEST(AdsTest, RevenueThreshold) {
    struct Case {
        const char* name;
        std::vector<double> revenues;
        size_t impressions;
        double lastValue;  // -1: none
        bool keyLeft;
    };
    const Case cases[] = {
        {"0.00004 then 0.00007 report 0.00011 once", {0.00004, 0.00007}, 1, 0.00011, false},
        {"exactly the threshold is reported at once", {0.0001}, 1, 0.0001, false},
        {"below stays held", {0.00003, 0.00003}, 0, -1.0, true},
        {"a large revenue beside a held one", {0.00002, 0.5}, 1, 0.50002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a fill rate of 0 no simulated ad loads, so the revenues passed in by hand are the
        // only ones. The country code set here becomes the end of the key.
        AdsFixture f(R"({"fillRate": 0, "countryCode": "FR"})");
        f.Seconds(1.f);
        // Revenues add up under format, network and country, here INTER, Net and FR, until the sum
        // reaches 0.0001. For example 0.00002 is held, then 0.5 brings the sum to 0.50002, which
        // is reported whole and clears the key.
        for (double revenue : c.revenues) f.ads->OnAdRevenuePaidEventAppAnalytics({"u", "INTER", "Net", "", "", "", revenue});
        const AppAnalyticsManager& app = *f.root->appAnalyticsManager();
        EXPECT_EQ(app.CountLogged("ad_impression"), c.impressions);
        if (c.lastValue >= 0) {
            EXPECT_NEAR(ImpressionValue(app), c.lastValue, 1e-12);
        }
        EXPECT_EQ(f.ads->TooSmallRevenues().contains("INTERNetFR"), c.keyLeft);
        EXPECT_EQ(f.root->dataManager()->GetQuillmereRevenue().contains("INTERNetFR"), c.keyLeft) << "persisted";
    }
}

// Held revenues come from an earlier run's store and are completed by this run's.
TEST(AdsTest, HeldRevenuesCarryOverFromTheStoreAndKeepTheirKeysApart) {
    // AdsFixture boots in its constructor, which would leave no moment to fill the preferences
    // first, so this case uses the harness directly.
    PublisherHarness h(AdsFixture::Config(""));
    h.folder.Write("AdSimulation.json", R"({"fillRate": 0, "countryCode": "FR"})");
    h.prefs.Store().SetString("QUILLMERE_REVENUE1", R"({"INTERNetFR": 0.00008})");
    VXManager& root = h.Boot();
    h.Frames(10, 0.1f);
    AdsManager& ads = *root.adsManager();
    // If formats shared a key, the stored 0.00008 and this 0.00004 would make 0.00012 and be
    // reported. Kept apart, it waits alone, and the INTER revenue below completes its own sum:
    // 0.00008 + 0.00003 = 0.00011.
    ads.OnAdRevenuePaidEventAppAnalytics({"u", "REWARDED", "Net", "", "", "", 0.00004});
    EXPECT_EQ(root.appAnalyticsManager()->CountLogged("ad_impression"), 0u) << "another format's key";
    ads.OnAdRevenuePaidEventAppAnalytics({"u", "INTER", "Net", "", "", "", 0.00003});
    EXPECT_NEAR(ImpressionValue(*root.appAnalyticsManager()), 0.00011, 1e-12);
    // The INTER key was cleared by its report; the entry that remains is the REWARDED one, still
    // below the threshold.
    EXPECT_EQ(root.dataManager()->GetQuillmereRevenue().size(), 1u);
}

// An override of True or False wins over the configuration in both directions, and NoOverride
// falls back to it. The alpha fills all four colour components, so a transparent backdrop is zero
// throughout.
TEST(AdsTest, BannerBackdrop) {
    struct Case {
        bool transparentConfig;
        AdsManager::BooleanOverride override;
        float alpha;
    };
    using O = AdsManager::BooleanOverride;
    const Case cases[] = {
        {false, O::NoOverride, 1.f}, {true, O::NoOverride, 0.f}, {true, O::False, 1.f},
        {true, O::True, 0.f},        {false, O::True, 0.f},      {false, O::False, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transparentConfig << " / " << int(c.override));
        PublisherHarness h(AdsFixture::Config(c.transparentConfig ? R"(, "TransparentBannerBackground": true)" : ""));
        h.folder.Write("AdSimulation.json", kAlwaysWatched);
        AdsManager& ads = *h.Boot().adsManager();
        h.Frames(30, 0.1f);
        EXPECT_FALSE(ads.IsBannerHidden());
        EXPECT_TRUE(ads.BannerBackdrop()->GetNode().ActiveInHierarchy());
        ads.SetBannerTransparencyOverride(c.override);
        EXPECT_EQ(ads.BannerBackdrop()->color, glm::vec4(c.alpha)) << "applied at once";
        ads.HideBanner(true);
        EXPECT_FALSE(ads.BannerBackdrop()->GetNode().ActiveInHierarchy());
    }
}

TEST(AdsTest, WithNoUnitConfiguredEveryRequestIsRefusedWithOneWarning) {
    // The capture has to exist before the harness boots, because the first warning is logged
    // during Boot.
    LogCapture log("GameUtils");
    PublisherHarness h;
    AdsManager& ads = *h.Boot().adsManager();
    EXPECT_EQ(log.Count("[GameUtils][CONFIG][Ads] not init"), 1u);
    h.Frames(30, 0.1f);
    int continued = 0;
    ads.ShowInterstitial([&] { ++continued; });
    EXPECT_FALSE(ads.ShowInterstitial([&] { ++continued; }, -1.f, true));
    EXPECT_EQ(continued, 2);
    ads.HideBanner(false);
    // This shorter text also matches the warning from boot, so 2 means that one plus one from
    // HideBanner. The two interstitial requests added none.
    EXPECT_EQ(log.Count("[Ads] not init"), 2u) << "the banner was never initialised";
}

// In a window the player closes the ad: not before its close button appears, with the button or a key.
TEST(AdsTest, ThePlayerClosesAdsWithTheButtonOrAKey) {
    AdsFixture f(kAlwaysWatched);
    // Without the automatic viewer an ad stays on screen until something closes it, which leaves
    // the timing to this test.
    f.sim->autoViewer = false;
    ash::Input& input = f.h.app.GetScene().AddSystem<ash::Input>();
    f.Seconds(3.f);
    std::vector<bool> got;
    ASSERT_TRUE(f.ads->ShowRewarded([&](bool granted) { got.push_back(granted); }));
    EXPECT_TRUE(f.sim->Overlay().IsAdShown());
    EXPECT_FALSE(f.sim->Overlay().CloseButton()->GetNode().ActiveSelf());
    f.sim->Overlay().CloseButton()->Click();  // hidden: nothing
    f.sim->CloseAd();
    EXPECT_TRUE(f.sim->IsAdOnScreen());
    f.Seconds(3.5f);
    EXPECT_TRUE(f.sim->Overlay().CloseButton()->GetNode().ActiveSelf());
    // A mouse click on the close button, through the interface: nothing of the game or the publisher's
    // own panels sits above it.
    ash::UISystem& ui = f.h.app.GetScene().AddSystem<ash::UISystem>();
    ui.SetScreenSize({1248.f, 2688.f});  // the reference resolution: canvas units are pixels
    // The layout must run before the button's rectangle is read, or the click would be aimed at a
    // position not yet computed.
    ui.Layout(f.h.app.GetScene());
    const glm::vec2 at = f.sim->Overlay().CloseButton()->GetNode().GetComponent<ash::RectTransform>()->WorldRect().Center();
    EXPECT_TRUE(ui.HandlePointer(f.h.app.GetScene(), {0, ash::PointerPhase::Down, at}));
    ui.HandlePointer(f.h.app.GetScene(), {0, ash::PointerPhase::Up, at});
    EXPECT_EQ(got, std::vector<bool>{false}) << "closed before its end: no reward";

    f.Seconds(2.f);
    ASSERT_TRUE(f.ads->ShowRewarded([&](bool granted) { got.push_back(granted); }));
    f.Seconds(11.f);
    EXPECT_TRUE(f.sim->IsAdOnScreen()) << "waits for the player after the end";
    input.SetKey(ash::Key::Enter, true);
    f.h.Frames(1);
    EXPECT_EQ(got, (std::vector<bool>{false, true}));
    EXPECT_FALSE(f.sim->Overlay().IsAdShown());
}

// Headless runs replay: the same seed gives the same ad outcomes.
TEST(AdsTest, HeadlessOutcomesFollowTheSeed) {
    // The generator is seeded before Boot so that draws made while booting follow the seed too.
    // Each round gives 3 seconds to load and 12 for the video to finish before the next request.
    auto run = [](uint64_t seed) {
        PublisherHarness h(AdsFixture::Config(""));
        h.folder.Write("AdSimulation.json", R"({"fillRate": 0.7, "skipRate": 0.5})");
        h.app.GetRandom().Seed(seed);
        AdsManager& ads = *h.Boot().adsManager();
        std::string outcomes;
        for (int i = 0; i < 12; ++i) {
            h.Frames(30, 0.1f);
            // A refused request calls back with false before returning, so it adds S and then the
            // dash: a refusal reads as S-, a granted video as W.
            const bool shown = ads.ShowRewarded([&](bool granted) { outcomes += granted ? 'W' : 'S'; });
            if (!shown) outcomes += '-';
            h.Frames(120, 0.1f);
        }
        return outcomes;
    };
    const std::string a = run(7);
    EXPECT_EQ(a, run(7));
    // At least one granted video is required, so the equality above cannot be met by twelve
    // refusals in a row.
    EXPECT_NE(a.find('W'), std::string::npos) << a;
    EXPECT_NE(a.find('S'), std::string::npos) << a;
}

}  // namespace
}  // namespace Kestrune::test
