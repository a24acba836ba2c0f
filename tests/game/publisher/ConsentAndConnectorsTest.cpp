/*
 * Exercises the consent panel and the connectors to outside services: web addresses, the privacy
 * button, the social and app analytics SDKs and cross promotion. Tests that boot the root do so on
 * a fresh harness, so stored preferences, config and simulation files must be in place before
 * Boot, while component starts and delayed SDK answers need frames to pass. Effects are then read
 * from the stored consents, the time scale, component state or captured log lines, as a headless
 * run opens no browser.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "engine/core/Time.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/CrossPromotion.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/SocialManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/sim/DesktopBrowser.h"
#include "game/publisher/sim/SimulatedSocialSdk.h"
#include "game/publisher/ui/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

TEST(ConsentPanelTest, TogglesShowTheStoredConsentsAndEachPageStoresItsAnswer) {
    struct Case {
        const char* name;
        bool storedAnalytics, storedAds;
        std::vector<const char*> path;  // buttons pressed, in order
        bool analytics, ads;
    };
    // Accept on page one or two grants both consents whatever the toggles say, while accept on
    // page three stores them as they stand. In the last case the ads toggle is ticked on page
    // three and must survive going back to page two and forward again, giving analytics off and
    // ads on.
    const Case cases[] = {
        {"accept on the first page", false, false, {"bS1Accept"}, true, true},
        {"accept all among the partners", false, true, {"bS1No", "bS2Accept"}, true, true},
        {"saved as shown", true, false, {"bS1No", "bS2Next", "bS3Accept"}, true, false},
        {"ticked then saved", false, false, {"bS1No", "bS2Next", "togAds", "bS3Back", "bS2Next", "bS3Accept"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublisherHarness h;
        h.prefs.Store().SetInt("GDPR_ANALYTICS1", c.storedAnalytics);
        h.prefs.Store().SetInt("GDPR_ADS1", c.storedAds);
        VXManager& root = h.Boot();
        h.Frames(1);
        GdprManager& gdpr = *root.gdprManager();
        EXPECT_FALSE(gdpr.IsShown()) << "starts hidden";
        int closed = 0;
        gdpr.Show([&] { ++closed; });
        // The panel must load the stored answers when it is shown, or the third case would save
        // values the player never saw.
        EXPECT_EQ(gdpr.togAnalytics->IsOn(), root.dataManager()->GetGdprAnalytics());
        EXPECT_EQ(gdpr.togAds->IsOn(), root.dataManager()->GetGdprAds());
        EXPECT_TRUE(gdpr.step1->ActiveSelf());
        const std::map<std::string, ash::Button*> buttons = {
            {"bS1Accept", gdpr.bS1Accept.Get()}, {"bS1No", gdpr.bS1No.Get()}, {"bS2Accept", gdpr.bS2Accept.Get()},
            {"bS2Next", gdpr.bS2Next.Get()},     {"bS3Accept", gdpr.bS3Accept.Get()}, {"bS3Back", gdpr.bS3Back.Get()},
            {"togAds", gdpr.togAds->GetNode().GetComponent<ash::Button>()}};
        for (const char* name : c.path) buttons.at(name)->Click();
        EXPECT_FALSE(gdpr.IsShown());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(root.dataManager()->GetGdprAnalytics(), c.analytics);
        EXPECT_EQ(root.dataManager()->GetGdprAds(), c.ads);
    }
}

TEST(ConsentPanelTest, OnlyDisplayedPartnersGetAButtonAndTheGameNameIsFilledIn) {
    PublisherHarness h(R"({"Name": "Arena Test"})");
    h.folder.Write("I18n/EN.json", R"({"[GAME] rocks": "[GAME] rocks"})");
    h.folder.Write("I18n/FR.json", R"({"[GAME] rocks": "[GAME] déchire"})");
    VXManager& root = h.Boot();
    GdprManager& gdpr = *root.gdprManager();
    // Set before the first frame, when the panel and its buttons are built. Hidden is skipped, so
    // index 1 below is Unsafe: it gets a button, but its address is refused on the click.
    gdpr.privacies = {{"Shown", "https://a.example/p", true}, {"Hidden", "https://b.example/p", false},
                      {"Unsafe", "file:///etc/passwd", true}};
    h.Frames(1);
    ASSERT_EQ(gdpr.PrivacyButtons().size(), 2u);
    EXPECT_EQ(ui::ButtonLabel(*gdpr.PrivacyButtons()[0])->text, "Shown");
    LogCapture log("GameUtils");
    gdpr.ShowStep2();
    gdpr.PrivacyButtons()[0]->Click();
    EXPECT_EQ(log.Count("would open https://a.example/p"), 1u) << "headless: logged, no browser";
    gdpr.PrivacyButtons()[1]->Click();
    EXPECT_EQ(log.Count("refused to open 'file:///etc/passwd'"), 1u);

    // A label of the panel with the placeholder keeps the game's name through language changes.
    ash::UIText* label = gdpr.texts.front().Get();
    label->GetNode().GetComponent<I18nElement>()->SetKey("[GAME] rocks");
    // Both language files keep the placeholder in their text, so whichever language comes next has
    // to be filled in anew.
    root.i18nManager()->NextLanguages();
    const std::string text = label->text;
    EXPECT_NE(text.find("Arena Test"), std::string::npos) << text;
    EXPECT_EQ(text.find("[GAME]"), std::string::npos) << text;
}

TEST(ConsentPanelTest, ShownBeforeItsFirstFrameItIsBuiltThenAndOnlyOnce) {
    PublisherHarness h;
    VXManager& root = h.Boot();
    GdprManager& gdpr = *root.gdprManager();
    // Show has to build the panel itself here, as the start that would do it has not run yet.
    gdpr.Show({});
    EXPECT_TRUE(gdpr.IsShown());
    h.Frames(1);
    EXPECT_TRUE(gdpr.IsShown()) << "its start does not build a second panel over the first";
    size_t panels = 0;
    for (size_t i = 0; i < gdpr.GetNode().ChildCount(); ++i) panels += gdpr.GetNode().Child(i)->Name() == "ConsentPanel";
    EXPECT_EQ(panels, 1u);
}

TEST(DesktopBrowserTest, OnlyCleanWebAddressesAreAccepted) {
    // Accepted are http and https with a host and no space or line break; a bare scheme and the
    // other schemes are refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://kestrune.example/privacy", true}, {"http://x.example", true},   {"ftp://x.example", false},
        {"javascript:alert(1)", false},            {"https://", false},          {"https://a.example/ b", false},
        {"https://a.example/\n--x", false},         {"", false},                  {"file:///etc/passwd", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(IsWebAddress(url), ok) << url;
}

TEST(PrivacyButtonTest, PolicyOutsideTheConsentRegionAndTheSdkFlowInsideIt) {
    struct Case {
        bool gdprRegion;
        const char* expected;
    };
    const Case cases[] = {{false, "would open https://kestrune.example/privacy"}, {true, "consent flow shown"}};
    for (const Case& c : cases) {
        PublisherHarness h(R"({"AndroidInterstitial": "i"})");
        h.folder.Write("AdSimulation.json", c.gdprRegion ? R"({"gdprRegion": true})" : "{}");
        AdsManager& ads = *h.Boot().adsManager();
        // Ten frames of 0.1 give the simulated ad SDK one second to come up. The log is captured
        // only afterwards, so lines written during startup do not count.
        h.Frames(10, 0.1f);
        LogCapture log("GameUtils");
        ads.DisplayGDPR();
        EXPECT_EQ(log.Count(c.expected), 1u) << c.expected;
    }
}

TEST(SocialConnectorTest, NeverStartedWithoutItsIdAndItsScreenPausesTheGameOnlyWhenOn) {
    struct Case {
        const char* config;
        int inits;
        int activations;
        float scaleUnderItsScreen;
    };
    // Without a start, the SDK's screen leaves the scale at 0.6. Once started, its screen stops
    // time at 0, and hiding it sets 1, not the 0.6 from before.
    const Case cases[] = {
        {R"({"SocialAppId": ""})", 0, 0, 0.6f},
        {R"({"SocialAppId": "123"})", 1, 1, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Captured before the harness exists, because the message about the missing start is
        // logged during boot or the first frames.
        LogCapture log("GameUtils");
        PublisherHarness h(c.config);
        VXManager& root = h.Boot();
        h.Frames(2);
        auto* sdk = root.GetNode().GetComponent<SimulatedSocialSdk>();
        EXPECT_EQ(sdk->InitCount(), c.inits);
        EXPECT_EQ(sdk->Activations(), c.activations);
        EXPECT_EQ(log.Count("social SDK is not initialised"), c.inits == 0 ? 1u : 0u);
        h.app.GetTime().SetTimeScale(0.6f);
        sdk->SetScreenShown(true);
        EXPECT_EQ(h.app.GetTime().TimeScale(), c.scaleUnderItsScreen);
        sdk->SetScreenShown(false);
        EXPECT_EQ(h.app.GetTime().TimeScale(), c.inits ? 1.f : 0.6f);
    }
}

TEST(AppAnalyticsConnectorTest, CollectionStartsAfterTheDependencyCheck) {
    PublisherHarness h;
    AppAnalyticsManager& app = *h.Boot().appAnalyticsManager();
    EXPECT_FALSE(app.IsCollectionEnabled());
    // Collection is off right after Boot because the check finishes on a later frame; two frames
    // are enough for it.
    h.Frames(2);
    EXPECT_TRUE(app.IsCollectionEnabled());
}

TEST(CrossPromotionTest, TheBoxStaysOffScreenAndItsAddressesCarryItsAd) {
    PublisherHarness h(R"({"gameVxId": "g", "serverUrlDev": "http://127.0.0.1:3000/v", "serverDevMode": true})");
    VXManager& root = h.Boot();
    ash::Node* node = h.app.GetScene().CreateNode("promo", &root.GetNode());
    ash::Node* buttonNode = ui::Box(h.app.GetScene(), node, "button", ui::Layout::Fill());
    auto* utils = node->AddComponent<UtilsAds>();
    auto made = std::make_unique<Ads>();  // its references are set before it is created, as authored
    made->button = buttonNode->AddComponent<ash::Button>();
    made->utilsAds = utils;
    auto* box = static_cast<Ads*>(node->AddComponent(std::move(made)));
    EXPECT_EQ(box->CROSSPROMO().Get(), box);
    EXPECT_EQ(buttonNode->LocalPosition().x, Ads::OFF_SCREEN);

    // With a box that holds no ad, GetUrl leaves out the ad parameters.
    utils->box = box;
    EXPECT_EQ(utils->GetUrl("display").find("&ads_game_key="), std::string::npos) << "no ad yet";
    // The numbers 3, 4 and 5 come out as game 3, video 4 and device 5, though the address names
    // the device before the video. The space and the ampersand in the key are escaped as %20 and
    // %26, or the key would split into two parameters.
    box->ad = AdJson{"other game&x", 3, 4, 5, "", "", ""};
    const std::string url = utils->GetUrl("display");
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:3000/v6/ads/display?")) << url;
    EXPECT_TRUE(url.ends_with("&ads_game_key=other%20game%26x&ads_game_id=3&ads_device_id=5&ads_video_id=4")) << url;

    std::vector<bool> answers;
    // The answer comes inside the call itself, so the list can be checked on the next line with no
    // frame in between.
    utils->RequestAd([&](std::optional<AdJson> ad) { answers.push_back(ad.has_value()); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "no request layer: the failed request's answer";
    box->Play();
    EXPECT_EQ(buttonNode->LocalPosition().x, 0.f);
}

}  // namespace
}  // namespace Kestrune::test
