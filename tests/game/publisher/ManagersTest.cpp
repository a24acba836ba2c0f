/*
 * Tests the publisher managers that settle something for the player or the game: the A/B sample,
 * the language, server addresses, ads without an SDK, vibration and settings. A harness is
 * prepared with config, translation files and stored preferences, then Boot returns the root
 * through which the managers are reached. Several of them meet in the preference store: it keeps
 * the drawn sample and the language, and a switch changed through the settings or the data manager
 * decides whether vibration plays.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

TEST(ABTestingTest, EveryVariantIsDrawnAndTheDrawIsKept) {
    std::map<std::string, int> drawn;
    // The seeds are fixed, so the result repeats. If the three variants are equally likely, 60
    // runs give about 20 each, and more than 8 is a loose lower limit.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // Spaces around a name are trimmed, the control variant is added without being listed, and
        // the version goes in front: 1-control, 1-a, 1-b.
        PublisherHarness h(R"({"ABSamples": [" a ", "b"], "ABVersion": 1})");
        h.app.GetRandom().Seed(seed);
        ABTestingManager& ab = *h.Boot().abTestingManager();
        const std::string sample = ab.GetPlayerSample();
        ++drawn[sample];
        EXPECT_EQ(h.prefs.Store().GetString("VX_PLAYER_SAMPLE1"), sample);
        EXPECT_EQ(ab.GetPlayerSample(), sample) << "drawn once";
    }
    // Counted before the loop below, because indexing the map there adds a missing sample with 0.
    EXPECT_EQ(drawn.size(), 3u);
    for (const char* sample : {"1-control", "1-a", "1-b"}) EXPECT_GT(drawn[sample], 8) << sample;
}

TEST(ABTestingTest, SampleQueries) {
    struct Case {
        const char* stored;
        const char* config;
        const char* expected;
        bool isA, containsA;
    };
    // A stored 2-a is kept, but neither query matches it since the version in front differs. A
    // forced sample wins over the stored one, giving 1-b.
    const Case cases[] = {
        {"1-a", R"({"ABSamples": ["a"]})", "1-a", true, true},
        {"2-a", R"({"ABSamples": ["a"]})", "2-a", false, false},
        {"", R"({"ABSamples": ["a"]})", "", false, false},  // first run had no test: stays outside
        {nullptr, R"({"ABSamples": []})", "", false, false},
        {"1-a", R"({"ABSamples": ["a"], "ABForcedSample": "b"})", "1-b", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " / " + (c.stored ? c.stored : "(none)"));
        PublisherHarness h(c.config);
        if (c.stored) h.prefs.Store().SetString("VX_PLAYER_SAMPLE1", c.stored);
        ABTestingManager& ab = *h.Boot().abTestingManager();
        EXPECT_EQ(ab.GetPlayerSample(), c.expected);
        EXPECT_EQ(ab.IsPlayerSample("a"), c.isA);
        EXPECT_EQ(ab.IsPlayerSampleContains("a"), c.containsA);
    }
}

TEST(I18nTest, DeviceLanguageMapsToACodeOnTheFirstRunOnly) {
    const std::pair<const char*, const char*> names[] = {
        {"Catalan", "ES"}, {"Ukrainian", "RU"}, {"ChineseTraditional", "ZH"}, {"Hebrew", "IW"},
        {"French", "FR"},  {"Klingon", "EN"},   {"", "EN"}};
    for (auto [name, code] : names) EXPECT_EQ(I18nManager::LanguageCode(name), code) << name;

    AppFacts catalan;
    catalan.systemLanguage = "Catalan";
    {
        PublisherHarness h;
        h.context.platform.SetApp(catalan);
        h.Boot();
        EXPECT_EQ(h.prefs.Store().GetString("LANGUAGE1"), "ES");
    }
    {
        PublisherHarness h;
        h.context.platform.SetApp(catalan);
        h.prefs.Store().SetString("LANGUAGE1", "DE");
        h.Boot();
        EXPECT_EQ(h.prefs.Store().GetString("LANGUAGE1"), "DE") << "a stored language is never replaced";
    }
}

TEST(I18nTest, TranslationsFallBackToTheBaseFileThenTheKey) {
    PublisherHarness h;
    // Under FR the lookup tries the game's file, then the base file, then returns the key. RETRY
    // therefore gives Rejouer and not the English Retry, although the game has one.
    h.folder.Write("I18n/EN.json", R"({"PLAY": "Play", "RETRY": "Retry"})");
    h.folder.Write("I18n/FR.json", R"({"PLAY": "Jouer"})");
    h.folder.Write("I18nBase/FR.json", R"({"PLAY": "Base play", "RETRY": "Rejouer"})");
    h.prefs.Store().SetString("LANGUAGE1", "FR");
    I18nManager& i18n = *h.Boot().i18nManager();
    EXPECT_EQ(i18n.GetLanguage(), "FR");
    EXPECT_EQ(i18n.GetString("PLAY"), "Jouer") << "the game's file wins over the base";
    EXPECT_EQ(i18n.GetString("RETRY"), "Rejouer");
    {
        LogCapture log("GameUtils");
        EXPECT_EQ(i18n.GetString("QUIT"), "QUIT");
        EXPECT_EQ(log.Count("Couldn't find the FR translation for \"QUIT\""), 1u);
    }
    EXPECT_EQ(i18n.GetString(""), "");

    int changes = 0;
    i18n.onChange.Subscribe([&] { ++changes; });
    i18n.NextLanguages();
    EXPECT_EQ(i18n.GetLanguage(), "EN") << "after the last comes the first";
    i18n.NextLanguages();
    EXPECT_EQ(i18n.GetLanguage(), "FR");
    EXPECT_EQ(changes, 2);

    // Written straight to the store, past the manager. GetLanguage had returned FR, so an EN
    // answer here shows that it looks at the store again.
    h.prefs.Store().SetString("LANGUAGE1", "JA");
    EXPECT_EQ(i18n.GetLanguage(), "EN") << "no file for the stored language";
}

TEST(RequestTest, AddressesUseTheConfiguredServerAndEscapeTheirValues) {
    PublisherHarness h(R"({"gameVxId": "arena&x=1", "serverUrlDev": "http://127.0.0.1:3000/v",
                          "serverUrlProd": "https://games.example/v", "serverDevMode": true})");
    VXManager& root = h.Boot();
    root.dataManager()->SetAdvertisingId("ad id");
    const RequestManager& requests = *root.requestManager();
    // The configured address ends in v and the manager adds the 6. Dev mode picks the development
    // server, while true as second argument asks for production regardless.
    EXPECT_EQ(requests.GetUrlEmptyStatic("analytics/session"), "http://127.0.0.1:3000/v6/analytics/session");
    EXPECT_EQ(requests.GetUrlEmptyStatic("games/setting/x", true), "https://games.example/v6/games/setting/x");
    // Each parameter brings its own ampersand, so one follows the question mark directly. In
    // arena&x=1 the ampersand and equals sign become %26 and %3D, or the server would see a second
    // parameter x.
    const std::string url = requests.GetUrl("x", "&extra=1");
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:3000/v6/x?&game_key=arena%26x%3D1&game_version=")) << url;
    const size_t order[] = {url.find("&game_key="), url.find("&game_version="), url.find("&game_ab_testing="),
                            url.find("&device_platform=2"), url.find("&device_key="),
                            url.find("&device_advertising_id=ad%20id")};
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]);
    EXPECT_TRUE(url.ends_with("&extra=1"));
}

TEST(AdsTest, WithoutTheMediationSdkRequestsContinueAtOnce) {
    PublisherHarness h;
    AdsManager& ads = *h.Boot().adsManager();
    int continued = 0;
    // The callback runs inside the call even though false is returned, so the game goes on without
    // an ad.
    EXPECT_FALSE(ads.ShowInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(ads.CanDisplayInterstitial());
    std::vector<bool> rewards;
    // A rewarded request also answers at once, with granted false: no ad shown, no reward.
    EXPECT_FALSE(ads.ShowRewarded([&](bool granted) { rewards.push_back(granted); }));
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());

    h.app.GetTime().SetTimeScale(0.75f);
    // TimeScaleOff remembers the current scale, so TimeScaleOn brings back 0.75 and not 1.
    ads.TimeScaleOff();
    EXPECT_EQ(h.app.GetTime().TimeScale(), 0.f);
    ads.TimeScaleOn();
    EXPECT_EQ(h.app.GetTime().TimeScale(), 0.75f);
}

TEST(VibrationTest, PresetsNeedBothSwitchesAndRespectTheirInterval) {
    struct Case {
        const char* config;
        bool playerSwitch;
        std::vector<VibrationManager::Preset> played;
    };
    using P = VibrationManager::Preset;
    const Case cases[] = {
        {R"({"Vibration": false})", true, {}},
        {R"({"Vibration": true})", false, {}},
        {R"({"Vibration": true})", true, {P::Heavy, P::Medium, P::Light}},
    };
    for (const Case& c : cases) {
        PublisherHarness h(c.config);
        VXManager& root = h.Boot();
        h.Frames(1);
        root.dataManager()->SetVibration(c.playerSwitch);
        VibrationManager& vibration = *root.vibrationManager();
        std::vector<P> played;
        vibration.haptics = [&](P p) { played.push_back(p); };
        // Strengths 0.9, 0.5 and 0.1 map to heavy, medium and light. The second call is swallowed
        // because the interval is counted per key, which is also why other plays at once; after
        // three frames hit may play again.
        vibration.SmartImpact(0.9f, 0.03f, "hit");
        vibration.SmartImpact(0.9f, 0.03f, "hit");  // same key inside its interval
        vibration.SmartImpact(0.5f, 0.03f, "other");
        h.Frames(3);
        vibration.SmartImpact(0.1f, 0.03f, "hit");
        EXPECT_EQ(played, c.played);
    }
}

TEST(SettingsTest, SwitchesAndTheVersionLine) {
    PublisherHarness h(R"({"SoundEffect": true, "Vibration": true, "ABSamples": ["a"]})");
    h.prefs.Store().SetString("VX_PLAYER_SAMPLE1", "1-a");
    VXManager& root = h.Boot();
    h.Frames(1);
    SettingManager& settings = *root.settingManager();
    EXPECT_TRUE(settings.IsSoundEffectOffered());
    EXPECT_FALSE(settings.IsSoundMusicOffered());
    EXPECT_EQ(settings.VersionText(), "v" + h.context.platform.App().version + "  sdk1.45.2 (1-a)");

    std::vector<VibrationManager::Preset> played;
    root.vibrationManager()->haptics = [&](VibrationManager::Preset p) { played.push_back(p); };
    // Vibration starts on, so the first toggle switches it off silently and the second plays the
    // only tap.
    settings.ToggleVibration();  // off: no tap
    h.Frames(3);
    settings.ToggleVibration();  // on: a light tap
    EXPECT_EQ(played, std::vector<VibrationManager::Preset>{VibrationManager::Preset::Light});
    settings.ToggleSoundEffect();
    EXPECT_FALSE(root.dataManager()->GetSoundEffect());
    EXPECT_EQ(SettingManager::ButtonColor(false), SettingManager::COLOR_OFF);

    // A double tap needs the second tap soon after the first: a gap of 0.1 counts, one of 0.5 does
    // not.
    EXPECT_FALSE(settings.OnVersionTap()) << "one tap right after start is not a double tap";
    h.Frames(1, 0.1f);
    EXPECT_TRUE(settings.OnVersionTap());
    h.Frames(1, 0.5f);
    EXPECT_FALSE(settings.OnVersionTap());
}

}  // namespace
}  // namespace Kestrune::test
