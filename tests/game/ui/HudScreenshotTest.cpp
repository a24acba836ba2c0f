#include "app/WindowRun.h"
#include "engine/render/Image.h"
#include "tests/game/ScreenRegions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// The software GL driver's worker threads can still be winding down when the leak checker suspends every
// thread at exit (see the window run test); the drawing code is leak-checked by the GPU tests.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace Kestrune::App {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

class HudScreenshot : public ::testing::TestWithParam<Screen> {};

using Testing::CountIn;

bool White(glm::u8vec4 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// The dark blue-grey of the button discs (not the grey of a wall in shade).
bool DiscInk(glm::u8vec4 c) { return c.r < 60 && c.g < 70 && c.b < 90 && c.b >= c.r + 8; }
bool Orange(glm::u8vec4 c) { return c.r > 200 && c.g > 120 && c.g < 200 && c.b < 90; }

// Eleven seconds into a level, no monster possessed yet: the skip button has popped up at the top right
// below the settings disc, the back disc holds the top left corner with the zoom discs in a column below
// it, each a dark disc with a white pictogram; the ability buttons wait for a monster. Each inside the
// picture whatever its shape.
TEST_P(HudScreenshot, ShowsTheInPlayButtonsInTheirCorners) {
    const Screen& screen = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrune-hud-" + std::string(screen.name) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    AppOptions options;
    options.mode = RunMode::Window;
    options.play = true;
    options.frames = 660;
    options.width = screen.width;
    options.height = screen.height;
    options.screenshot = (dir / "hud.png").string();
    ASSERT_EQ(RunWindow(options, dir / "data"), 0);
    const auto image = ash::Image::Load(options.screenshot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), screen.width);
    ASSERT_EQ(image->Height(), screen.height);
    const ash::Image& shot = *image;
    // Rows count from the top of the picture.
    const float top = screen.width < screen.height ? 0.08f : 0.15f;  // the back disc's height
    EXPECT_GT(CountIn(shot, 0.f, 0.f, 0.2f, top, DiscInk), 200) << "back disc, top left";
    EXPECT_GT(CountIn(shot, 0.f, 0.f, 0.2f, top, White), 30) << "its arrow";
    EXPECT_GT(CountIn(shot, 0.8f, 0.f, 1.f, top, DiscInk), 200) << "settings disc, top right";
    EXPECT_GT(CountIn(shot, 0.8f, 0.f, 1.f, top, White), 30) << "its gear";
    EXPECT_GT(CountIn(shot, 0.6f, top, 1.f, 0.4f, Orange), 200) << "skip button, below the settings disc";
    EXPECT_GT(CountIn(shot, 0.f, top, 0.15f, 0.4f, DiscInk), 200) << "zoom discs, below the back disc";
    EXPECT_GT(CountIn(shot, 0.f, top, 0.15f, 0.4f, White), 30) << "their magnifiers";
    EXPECT_EQ(CountIn(shot, 0.2f, 0.f, 0.8f, 0.08f, DiscInk), 0) << "the top middle waits for the monster panel";
    EXPECT_LT(CountIn(shot, 0.45f, 0.65f, 1.f, 1.f, DiscInk), 100) << "no empty ability discs before a possession";
    EXPECT_EQ(CountIn(shot, 0.f, 0.f, 1.f, 1.f, [](glm::u8vec4 c) { return c.r > 250 && c.g > 250 && c.b > 250; }) >
                  shot.Width() * shot.Height() / 4,
              false)
        << "no large blank areas";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScreenshot,
                         ::testing::Values(Screen{"Portrait", 540, 1164}, Screen{"Landscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::App
