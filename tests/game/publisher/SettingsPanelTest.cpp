/*
 * Exercises the settings panel together with the managers behind its switches (sound, vibration,
 * language), then those parts alone and the shipped translation files. Clicks go through the
 * panel's own buttons, and their effect is read from the managers, the preference store, the
 * recording audio engine and the captured log. Configuration, translations and stored preferences
 * are written before Boot, and a frame is run before the view is used. The panel starts hidden and
 * ignores clicks on its switches until shown.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/ui/UISystem.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace Kestrune::test {
namespace {

using namespace GameUtils;

// Writes one I18n/<code>.json per pair into the harness folder. Call it before Boot, as the number
// of files decides whether the language button appears.
void Translations(PublisherHarness& h, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [code, text] : files) h.folder.Write("I18n/" + code + ".json", text);
}

// Every visible label of the panel, in tree order (inactive nodes skipped).
std::vector<std::string> VisibleTexts(const ash::Node& node) {
    // Depth first, a node's own label before those of its children. An inactive node returns at
    // once, which drops its whole subtree, and empty labels are left out.
    std::vector<std::string> texts;
    if (!node.ActiveInHierarchy()) return texts;
    if (const auto* text = node.GetComponent<ash::UIText>(); text && !text->text.empty()) texts.push_back(text->text);
    // The recursive result is a temporary that lives for the whole inner loop, so its strings can
    // be moved out.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        for (std::string& t : VisibleTexts(*node.Child(i))) texts.push_back(std::move(t));
    return texts;
}

TEST(SettingsPanelTest, SwitchesFollowTheConfigurationAndTheLanguageButtonNeedsTwoFiles) {
    struct Case {
        const char* config;
        int languages;
        bool effects, music, vibration, language, panelBts;
    };
    // A switch missing from the configuration counts as off, as with Vibration in the second row.
    // The last two rows differ only in the number of languages: with one file nothing is left to
    // show and the button panel is hidden, with two the language button alone keeps it visible.
    const Case cases[] = {
        {R"({"SoundEffect": true, "SoundMusic": true, "Vibration": true})", 2, true, true, true, true, true},
        {R"({"SoundEffect": true, "SoundMusic": false})", 2, true, false, false, true, true},
        {R"({"SoundEffect": false})", 1, false, false, false, false, false},
        {R"({"SoundEffect": false})", 2, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.config << " / " << c.languages);
        PublisherHarness h(c.config);
        Translations(h, {{"EN", R"({"Sound": "Sound"})"}});
        if (c.languages > 1) Translations(h, {{"FR", R"({"Sound": "Son"})"}});
        SettingManager& settings = *h.Boot().settingManager();
        // The panel is built by the time the first frame has run; the view is read only after
        // that.
        h.Frames(1);
        const SettingsPanelView& view = settings.View();
        EXPECT_EQ(view.bSoundEffect->GetNode().ActiveSelf(), c.effects);
        EXPECT_EQ(view.bSoundMusic->GetNode().ActiveSelf(), c.music);
        EXPECT_EQ(view.bVibration->GetNode().ActiveSelf(), c.vibration);
        EXPECT_EQ(view.bLang->GetNode().ActiveSelf(), c.language);
        EXPECT_EQ(view.panelBts->ActiveSelf(), c.panelBts);
        // The harness adds no input system, so this also shows that the panel comes up without
        // one.
        EXPECT_EQ(h.app.GetScene().GetSystem<ash::Input>(), nullptr);
        EXPECT_FALSE(settings.IsShown()) << "starts hidden";
    }
}

TEST(SettingsPanelTest, OpensFromItsButtonAndKeyAndClosesFromTheBackdropAndEscape) {
    PublisherHarness h;
    ash::Input& input = h.app.GetScene().AddSystem<ash::Input>();
    SettingManager& settings = *h.Boot().settingManager();
    h.Frames(1);
    const SettingsPanelView& view = settings.View();
    view.bOpen->Click();
    EXPECT_TRUE(settings.IsShown());
    view.bCloseBlackBG->Click();
    EXPECT_FALSE(settings.IsShown());
    input.SetKey(ash::Key::O, true);
    h.Frames(1);
    EXPECT_TRUE(settings.IsShown());
    // O is released first, so that Escape is the only key down in the next frame and the closing
    // can be put down to it.
    input.SetKey(ash::Key::O, false);
    input.SetKey(ash::Key::Escape, true);
    h.Frames(1);
    EXPECT_FALSE(settings.IsShown());
    // Opened again because the close cross is a separate button from the backdrop.
    view.bOpen->Click();
    view.bClose->Click();
    EXPECT_FALSE(settings.IsShown());
}

TEST(SettingsPanelTest, ADoubleTapOnTheVersionLineOpensTheMediationDebugger) {
    PublisherHarness h(R"({"AndroidInterstitial": "i"})");
    SettingManager& settings = *h.Boot().settingManager();
    h.Frames(1);
    settings.Show();
    EXPECT_EQ(settings.View().tVersion->text, settings.VersionText());
    LogCapture log("GameUtils");
    settings.View().bVersion->Click();
    // The clicks fall at 0, 0.5 and 0.6 seconds. The second is too late to complete the first, but
    // it starts a new pair, which the third completes 0.1 seconds later.
    h.Frames(1, 0.5f);
    settings.View().bVersion->Click();  // too late for a double tap
    EXPECT_EQ(log.Count("mediation debugger"), 0u);
    h.Frames(1, 0.1f);
    settings.View().bVersion->Click();
    // Exactly one line: the pair opens the debugger once, not once per click.
    EXPECT_EQ(log.Count("mediation debugger"), 1u);
}

TEST(SettingsPanelTest, TheCanvasMatchesTheHeightOnWideScreens) {
    PublisherHarness h;
    ash::UISystem& ui = h.app.GetScene().AddSystem<ash::UISystem>();
    SettingManager& settings = *h.Boot().settingManager();
    // 1280x720 is wider than tall and leans towards matching the height, while 720x1280 matches
    // the width alone. The size changes while the panel exists, so the factor has to be worked out
    // again in a later frame.
    for (auto [screen, match] : {std::pair{glm::vec2(1280, 720), 0.69f}, std::pair{glm::vec2(720, 1280), 0.f}}) {
        ui.SetScreenSize(screen);
        h.Frames(1);
        EXPECT_FLOAT_EQ(settings.View().canvas->matchWidthOrHeight, match);
    }
}

TEST(SettingsPanelTest, SwitchesTakeEffectAtOnceAndPersist) {
    PublisherHarness h(R"({"SoundEffect": true, "SoundMusic": true, "Vibration": true, "Music": "Theme"})");
    VXManager& root = h.Boot();
    h.Frames(1);
    SettingManager& settings = *root.settingManager();
    SoundManager& sound = *root.soundManager();
    const SettingsPanelView& view = settings.View();
    EXPECT_TRUE(sound.IsMusicPlaying()) << "the configured music starts with the run";
    // Clicked while the panel is still hidden: the music must go on, and the real switching below
    // starts from "on".
    view.bSoundMusic->Click();
    EXPECT_TRUE(sound.IsMusicPlaying()) << "a hidden panel takes no clicks";
    settings.Show();

    view.bSoundMusic->Click();
    EXPECT_FALSE(sound.IsMusicPlaying());
    // The default of -1 separates a stored 0 from a key that was not written.
    EXPECT_EQ(h.prefs.Store().GetInt("SOUNDMUSIC1", -1), 0);
    EXPECT_EQ(view.bSoundMusic->targetGraphic->color, SettingManager::COLOR_OFF);
    EXPECT_EQ(SettingsPanelView::StateLabel(*view.bSoundMusic)->text, "Off");
    view.bSoundMusic->Click();
    EXPECT_TRUE(sound.IsMusicPlaying());
    EXPECT_EQ(view.bSoundMusic->targetGraphic->color, SettingManager::COLOR_ON);

    // Leaves effects off for the first PlayEffect only. The recorded count is cumulative, so 0 and
    // then 1 shows that the muted request was dropped and not played late.
    view.bSoundEffect->Click();
    sound.PlayEffect("Win");
    h.Frames(1);
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 0u);
    view.bSoundEffect->Click();
    sound.PlayEffect("Win");
    EXPECT_EQ(h.Audio().CountPlayed("Win"), 1u);

    std::vector<VibrationManager::Preset> played;
    // Replaces the haptics output with a recorder, so the presets can be checked without a device.
    root.vibrationManager()->haptics = [&](VibrationManager::Preset p) { played.push_back(p); };
    view.bVibration->Click();  // off
    h.Frames(3);
    view.bVibration->Click();  // on: a light tap
    // One entry for two clicks: switching off stays silent and only switching on gives a tap.
    EXPECT_EQ(played, std::vector<VibrationManager::Preset>{VibrationManager::Preset::Light});
}

TEST(SettingsPanelTest, MusicSwitchedOnLaterStartsTheMusicAskedForWhileOff) {
    PublisherHarness h(R"({"SoundMusic": true, "Music": "Theme"})");
    // The player's stored choice is off although the configuration offers music and names a theme.
    // The start must respect that choice, yet keep the theme in mind for the click below.
    h.prefs.Store().SetInt("SOUNDMUSIC1", 0);
    VXManager& root = h.Boot();
    h.Frames(1);
    EXPECT_FALSE(root.soundManager()->IsMusicPlaying());
    // Needed before the click, since a hidden panel would ignore it.
    root.settingManager()->Show();
    root.settingManager()->View().bSoundMusic->Click();
    EXPECT_TRUE(root.soundManager()->IsMusicPlaying());
}

TEST(SettingsPanelTest, TheLanguageButtonCyclesAndEveryLabelFollows) {
    PublisherHarness h(R"({"SoundEffect": true, "SoundMusic": true, "Vibration": true})");
    // A template in which "%" stands for the language code, so each text ends with the code of the
    // file it came from: "S-%" becomes "S-RU". A label that was not refreshed then gives itself
    // away by its ending.
    const std::string keys = R"("LanguageName": "%", "Settings": "S-%", "Sound": "So-%", "Music": "M-%",
        "Vibration": "V-%", "On": "1-%", "Off": "0-%", "Language": "L-%", "Privacy policy": "P-%")";
    for (const char* code : {"EN", "RU", "ZH"}) {
        std::string text = "{" + keys + "}";
        // Replaces one "%" per round until none is found; it ends because the codes contain no "%"
        // themselves.
        for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, code);
        h.folder.Write(std::string("I18n/") + code + ".json", text);
    }
    // Fixes the starting language, on which the expected order of the clicks depends.
    h.prefs.Store().SetString("LANGUAGE1", "EN");
    VXManager& root = h.Boot();
    h.Frames(1);
    SettingManager& settings = *root.settingManager();
    settings.Show();
    const ash::Node& panel = settings.View().canvas->GetNode();
    // Three clicks for three languages: the last one wraps round to the language the test started
    // with.
    for (const char* code : {"RU", "ZH", "EN"}) {
        SCOPED_TRACE(code);
        settings.View().bLang->Click();
        EXPECT_EQ(root.i18nManager()->GetLanguage(), code);
        EXPECT_EQ(h.prefs.Store().GetString("LANGUAGE1"), code);
        for (const std::string& text : VisibleTexts(panel)) {
            // The test is for a small "v", so the vibration label, "V-RU" for example, is still
            // checked.
            if (text.starts_with("v") || text == "X") continue;  // the version line and the close cross
            EXPECT_TRUE(text.ends_with(code)) << text;
        }
    }
}

TEST(I18nTest, AMissingKeyFallsBackToEnglishWithOneWarning) {
    PublisherHarness h;
    // "Exit" is left out of the German file on purpose; "Play" is in both, so its result shows
    // that German is asked first.
    Translations(h, {{"EN", R"({"Play": "Play", "Exit": "Exit"})"}, {"DE", R"({"Play": "Spielen"})"}});
    h.prefs.Store().SetString("LANGUAGE1", "DE");
    I18nManager& i18n = *h.Boot().i18nManager();
    LogCapture log("GameUtils");
    EXPECT_EQ(i18n.GetString("Play"), "Spielen");
    EXPECT_EQ(i18n.GetString("Exit"), "Exit");
    // Asked a second time to show that the fallback still works while the warning is not repeated.
    EXPECT_EQ(i18n.GetString("Exit"), "Exit");
    EXPECT_EQ(log.Count("Couldn't find the DE translation for \"Exit\""), 1u);
    // In neither file, so the key itself comes back and the label still has something to show.
    EXPECT_EQ(i18n.GetString("Nowhere"), "Nowhere");
}

TEST(I18nTest, ALabelWithoutTextIsReportedAndDestroyedLabelsLeaveTheList) {
    PublisherHarness h;
    Translations(h, {{"EN", R"({"A": "a"})"}, {"FR", R"({"A": "à"})"}});
    VXManager& root = h.Boot();
    I18nManager& i18n = *root.i18nManager();
    h.Frames(1);  // the panels are up
    // The panels have registered labels of their own, so the test compares with this number rather
    // than with zero.
    const size_t before = i18n.ElementCount();
    ash::Scene& scene = h.app.GetScene();
    {
        LogCapture log("GameUtils");
        // A node without UIText gets the message and is not listed: the count below is only one
        // higher although two elements were added.
        scene.CreateNode("bare")->AddComponent<I18nElement>();
        EXPECT_EQ(log.Count("Text component not found for translation"), 1u);
    }
    ash::Node* node = scene.CreateNode("label");
    // The text is the translation key and is set before the element is added, so the element finds
    // both the component and its key.
    node->AddComponent<ash::UIText>()->text = "A";
    node->AddComponent<I18nElement>();
    EXPECT_EQ(i18n.ElementCount(), before + 1);
    scene.Destroy(node);
    // The count is read after a frame, which gives the destruction time to take effect.
    h.Frames(1);
    EXPECT_EQ(i18n.ElementCount(), before);
    i18n.NextLanguages();  // nothing dangles
}

// The shipped translation files: every language has every key of the English file, none empty, and the
// product name placeholder survives translation.
TEST(I18nResourcesTest, EveryLanguageHasEveryKey) {
    const std::filesystem::path folder = std::filesystem::path(ASH_TEST_RESOURCES) / "I18n";
    // Parses one file into a map. A parse error is recorded as a failure naming the file, and the
    // caller goes on with whatever was read.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::map<std::string, std::string> strings;
        EXPECT_TRUE(ash::json::FromJson(text.str(), strings).Ok()) << file;
        return strings;
    };
    const auto english = read(folder / "EN.json");
    // Without this, an empty English file would let the key comparison below pass with nothing to
    // compare.
    ASSERT_GT(english.size(), 40u);
    std::set<std::string> codes;
    // The codes come from the folder itself, so a language added later is checked without touching
    // the test; the list below is only the required minimum.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) codes.insert(entry.path().stem().string());
    for (const char* code : {"EN", "FR", "DE", "ES", "IT", "PT", "RU", "ZH", "JA", "KO", "TR"})
        EXPECT_TRUE(codes.contains(code)) << code;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto strings = read(folder / (code + ".json"));
        // The English keys are looked up in the other language here, and the loop further down
        // goes the other way, so both files must hold exactly the same keys.
        for (const auto& [key, text] : english) {
            auto it = strings.find(key);
            ASSERT_NE(it, strings.end()) << "missing " << key;
            EXPECT_FALSE(it->second.empty()) << key;
            // The English key itself contains the placeholder, so the key tells which translations
            // have to keep it.
            if (key.find("[GAME]") != std::string::npos) {
                EXPECT_NE(it->second.find("[GAME]"), std::string::npos) << key;
            }
        }
        for (const auto& entry : strings) EXPECT_TRUE(english.contains(entry.first)) << "unknown key " << entry.first;
        const auto flag = ash::Sprite::LoadFile((folder.parent_path() / "Sprites/I18n" / (code + ".png")).string());
        ASSERT_NE(flag, nullptr) << "every language has its flag for the language button";
        // A 3:2 shape, tested by cross-multiplying so that no integer division rounds: 48 by 32
        // gives 96 on both sides, 48 by 33 gives 96 and 99.
        EXPECT_EQ(flag->width * 2, flag->height * 3);
    }
}

TEST(VibrationTest, PresetsRumbleTheGamepadAndNothingBreaksWithoutOne) {
    PublisherHarness h(R"({"Vibration": true})");
    VXManager& root = h.Boot();
    h.Frames(1);
    VibrationManager& vibration = *root.vibrationManager();
    vibration.HeavyImpact();  // no input system at all: nothing happens
    // Added after Boot, so the vibration manager has to cope with an input system that appears
    // later.
    ash::Input& input = h.app.GetScene().AddSystem<ash::Input>();
    h.Frames(3);
    vibration.HeavyImpact();  // an input system without a gamepad: nothing either
    // Low and high motor strength, then duration in milliseconds, one entry per rumble.
    std::vector<std::tuple<float, float, int>> rumbles;
    input.SetRumbleDevice([&](float low, float high, int ms) { rumbles.emplace_back(low, high, ms); });
    h.Frames(3);
    vibration.LightImpact(0.03f, "a");
    vibration.HeavyImpact(0.03f, "b");
    // Both impacts come within one frame under different names, and neither suppresses the other.
    // Fatal on failure, because both entries are read next.
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_LT(std::get<0>(rumbles[0]), std::get<0>(rumbles[1])) << "a heavy impact is stronger";
    EXPECT_LT(std::get<2>(rumbles[0]), std::get<2>(rumbles[1])) << "and longer";
    // Switched off through the data manager, without the panel; the next impact must then leave
    // the count at two.
    root.dataManager()->SetVibration(false);
    vibration.Failure(0.03f, "c");
    EXPECT_EQ(rumbles.size(), 2u);
}

}  // namespace
}  // namespace Kestrune::test
