#include "app/WindowRun.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

// Leak checking at exit is off for this program (HudScreenshotTest.cpp says why).

namespace Kestrune::App {
namespace {

/// A box of the picture as fractions of its size, rows counted from the top.
struct Box {
    float x0, y0, x1, y1;
};

struct Screen {
    const char* name;
    int width;
    int height;
    Box monsterCard;  // where the home screen's card with the selected monster sits
};

template <class Test>
int CountIn(const ash::Image& image, Box b, Test&& test) {
    int n = 0;
    for (int y = int(b.y0 * image.Height()); y < int(b.y1 * image.Height()); ++y)
        for (int x = int(b.x0 * image.Width()); x < int(b.x1 * image.Width()); ++x) n += test(image.At(x, y));
    return n;
}

bool Dark(glm::u8vec4 c) { return c.r < 80 && c.g < 90 && c.b < 110; }
bool Bright(glm::u8vec4 c) { return c.r > 225 && c.g > 225 && c.b > 225; }
// The play button's green, not the grass's pale one.
bool ButtonGreen(glm::u8vec4 c) { return c.r < 110 && c.g > 150 && c.b < 150 && c.g > c.r + 70; }
bool SelectedGreen(glm::u8vec4 c) { return c.r < 70 && c.g > 200 && c.b < 70; }

class MenuScreenshot : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() /
              ("kestrune-menus-" + std::string(GetParam().name) + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::optional<ash::Image> Shoot(const std::string& menu, int frames) {
        AppOptions options;
        options.mode = RunMode::Window;
        options.frames = frames;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.menu = menu;
        options.screenshot = (dir / (menu + "shot.png")).string();
        EXPECT_EQ(RunWindow(options, dir / ("data" + menu)), 0);
        auto image = ash::Image::Load(options.screenshot);
        if (image) {
            EXPECT_EQ(image->Width(), GetParam().width);
            EXPECT_EQ(image->Height(), GetParam().height);
        }
        return image;
    }

    std::filesystem::path dir;
};

// The home screen over the level: the level plate at the top, the settings button in the top right corner,
// the selected monster's card low on the left and the green play button low in the middle. A second into
// the run the banner advert's place is held but the advert has not loaded yet: no blank strip shows there.
TEST_P(MenuScreenshot, HomeShowsItsButtonsInTheirPlaces) {
    const auto shot = Shoot("", 60);
    ASSERT_TRUE(shot);
    EXPECT_GT(CountIn(*shot, {0.3f, 0.f, 0.7f, 0.14f}, Dark), 2000) << "level plate, top middle";
    EXPECT_GT(CountIn(*shot, {0.3f, 0.f, 0.7f, 0.14f}, Bright), 300) << "its text";
    EXPECT_GT(CountIn(*shot, {0.8f, 0.f, 1.f, 0.15f}, Dark), 800) << "settings button, top right";
    EXPECT_GT(CountIn(*shot, {0.8f, 0.f, 1.f, 0.15f}, Bright), 200) << "its gear";
    EXPECT_GT(CountIn(*shot, GetParam().monsterCard, Dark), 3000) << "the monster's card";
    EXPECT_GT(CountIn(*shot, GetParam().monsterCard, ButtonGreen), 1500) << "the green monster on it";
    EXPECT_GT(CountIn(*shot, {0.35f, 0.6f, 0.65f, 0.95f}, ButtonGreen), 8000) << "play button, low in the middle";
    EXPECT_LT(CountIn(*shot, {0.f, 0.92f, 1.f, 1.f}, Bright), shot->Width() * shot->Height() / 1000)
        << "no white strip along the bottom";
}

// The monster grid over a dark backdrop: the title, the first monster framed in green as the selected one,
// and the locked monsters with their white padlocks.
TEST_P(MenuScreenshot, MonsterMenuShowsTheGridWithTheSelectionAndTheLocks) {
    const auto shot = Shoot("monsters", 60);
    ASSERT_TRUE(shot);
    EXPECT_GT(CountIn(*shot, {0.f, 0.4f, 1.f, 1.f}, Dark), shot->Width() * shot->Height() / 5) << "dark backdrop";
    EXPECT_GT(CountIn(*shot, {0.25f, 0.f, 0.75f, 0.16f}, Bright), 600) << "title";
    EXPECT_GT(CountIn(*shot, {0.f, 0.1f, 0.5f, 0.6f}, SelectedGreen), 500) << "the selected monster's frame";
    EXPECT_GT(CountIn(*shot, {0.3f, 0.2f, 1.f, 0.9f}, Bright), 3000) << "padlocks and unlock levels";
}

// In a window the bot starts the level with the home screen's play button, as a player would: two seconds
// in, the home screen and its green button have given way to the in-play screen.
TEST(MenuScreenshotAutoplay, TheBotPressesPlayThroughTheScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() / ("kestrune-menus-bot" + std::to_string(std::random_device{}()));
    AppOptions options;
    options.mode = RunMode::Window;
    options.autoplay = true;
    options.frames = 120;
    options.width = 540;
    options.height = 1164;
    options.screenshot = (dir / "bot.png").string();
    std::filesystem::create_directories(dir);
    ASSERT_EQ(RunWindow(options, dir / "data"), 0);
    const auto shot = ash::Image::Load(options.screenshot);
    ASSERT_TRUE(shot);
    // The play button alone fills more than 8000 of these pixels; the green monster being played, about 700.
    EXPECT_LT(CountIn(*shot, {0.35f, 0.6f, 0.65f, 0.95f}, ButtonGreen), 2500) << "no play button any more";
    EXPECT_GT(CountIn(*shot, {0.45f, 0.65f, 1.f, 1.f}, Dark), 800) << "the in-play ability buttons instead";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreenshot,
                         ::testing::Values(Screen{"Portrait", 540, 1164, {0.f, 0.55f, 0.4f, 0.8f}},
                                           Screen{"Landscape", 1280, 720, {0.f, 0.15f, 0.22f, 0.55f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::App
