#include "app/WindowRun.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

// Leak checking at exit is off for this program (see WindowRunTest.cpp).

namespace Kestrune::App {
namespace {

class PanelScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() / ("kestrune-panels-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::optional<ash::Image> Shoot(const std::string& name, const std::string& panel, const std::string& language,
                                      int frames) {
        AppOptions options;
        options.mode = RunMode::Window;
        options.frames = frames;
        options.panel = panel;
        options.language = language;
        options.screenshot = (dir / (name + ".png")).string();
        EXPECT_EQ(RunWindow(options, dir / ("data-" + name)), 0);
        return ash::Image::Load(options.screenshot);
    }

    std::filesystem::path dir;
};

// Pixels of the picture's box [x0, x1) x [y0, y1), given as fractions of its size.
template <class F>
int CountPixels(const ash::Image& image, float x0, float y0, float x1, float y1, F&& test) {
    int n = 0;
    for (int y = int(y0 * image.Height()); y < int(y1 * image.Height()); ++y)
        for (int x = int(x0 * image.Width()); x < int(x1 * image.Width()); ++x) n += test(image.At(x, y), x, y);
    return n;
}

bool Bright(glm::u8vec4 c) { return c.r > 180 && c.g > 180 && c.b > 180; }

// The settings panel in a Latin and a CJK language: the card is up, its title is drawn in both, and the
// two titles are different glyphs (the labels follow the language).
TEST_F(PanelScreenshotTest, SettingsPanelInTwoLanguages) {
    auto french = Shoot("fr", "settings", "FR", 5);
    auto chinese = Shoot("zh", "settings", "ZH", 5);
    ASSERT_TRUE(french && chinese);
    ASSERT_EQ(french->Width(), chinese->Width());
    for (const ash::Image* image : {&*french, &*chinese}) {
        // An empty stretch of the card, left of the switches: the card's dark blue.
        const glm::u8vec4 card = image->At(int(0.09f * image->Width()), int(0.6f * image->Height()));
        EXPECT_GT(card.b, card.r + 20) << int(card.r) << "," << int(card.g) << "," << int(card.b);
        EXPECT_LT(card.r, 80);
        EXPECT_GT(CountPixels(*image, 0.25f, 0.24f, 0.75f, 0.3f, [](glm::u8vec4 c, int, int) { return Bright(c); }), 40)
            << "the title is drawn";
    }
    const int differing = CountPixels(*french, 0.25f, 0.24f, 0.75f, 0.3f, [&](glm::u8vec4 c, int x, int y) {
        return Bright(c) != Bright(chinese->At(x, y));
    });
    EXPECT_GT(differing, 40) << "the titles differ between the languages";
}

// An interstitial in a window covers the screen with a dark backdrop and its card, the close button not
// yet shown.
TEST_F(PanelScreenshotTest, InterstitialOverlayCoversTheGame) {
    auto shot = Shoot("ad", "interstitial", "", 150);
    ASSERT_TRUE(shot);
    const glm::u8vec4 outside = shot->At(int(0.05f * shot->Width()), int(0.15f * shot->Height()));
    EXPECT_LT(int(outside.r) + outside.g + outside.b, 90) << "the backdrop darkens the game";
    const glm::u8vec4 card = shot->At(int(0.15f * shot->Width()), int(0.6f * shot->Height()));
    EXPECT_GT(card.b, 70);
    EXPECT_GT(card.b, card.r + 30);
    EXPECT_GT(CountPixels(*shot, 0.3f, 0.4f, 0.7f, 0.55f, [](glm::u8vec4 c, int, int) { return Bright(c); }), 100)
        << "the countdown is drawn";
}

}  // namespace
}  // namespace Kestrune::App
