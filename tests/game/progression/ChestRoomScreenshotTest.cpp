#include "app/WindowRun.h"
#include "engine/render/Image.h"
#include "tests/game/ScreenRegions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

class ChestRoomScreenshot : public ::testing::TestWithParam<Screen> {};

using Testing::CountIn;

bool Wood(glm::u8vec4 c) { return c.r > 110 && c.r < 200 && c.g > 50 && c.g < 120 && c.b < 70; }
bool Orange(glm::u8vec4 c) { return c.r > 230 && c.g > 110 && c.g < 160 && c.b < 90; }
bool White(glm::u8vec4 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Navy(glm::u8vec4 c) { return c.r < 60 && c.g < 70 && c.b < 100; }
bool Cyan(glm::u8vec4 c) { return c.b > 200 && c.g > 150 && c.r < 120; }

// The room as it opens over the home screen: the title at the top, the special
// reward's picture below it, three chests in a row across the middle, each with its button under it (inside
// the picture whatever its shape), and "NO THANKS" near the bottom, clear of the banner.
TEST_P(ChestRoomScreenshot, ShowsTheRowOfChestsWithTheirButtonsAndTheLeaveButton) {
    const Screen& screen = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrune-chests-" + std::string(screen.name) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    AppOptions options;
    options.mode = RunMode::Window;
    options.menu = "chests";
    options.frames = 90;
    options.width = screen.width;
    options.height = screen.height;
    options.screenshot = (dir / "chests.png").string();
    ASSERT_EQ(RunWindow(options, dir / "data"), 0);
    const auto image = ash::Image::Load(options.screenshot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), screen.width);
    ASSERT_EQ(image->Height(), screen.height);
    const ash::Image& shot = *image;
    const int area = shot.Width() * shot.Height();
    EXPECT_GT(CountIn(shot, 0.f, 0.05f, 1.f, 0.2f, White), area / 400) << "title, top";
    EXPECT_GT(CountIn(shot, 0.2f, 0.15f, 0.6f, 0.35f, Cyan), area / 2500) << "special reward's picture";
    // The chests: runs of columns with wood in the middle band.
    std::vector<std::pair<int, int>> chests;
    for (int x = 0; x < shot.Width(); ++x) {
        int woodPixels = 0;
        for (int y = int(0.36f * float(shot.Height())); y < int(0.56f * float(shot.Height())); ++y)
            woodPixels += Wood(shot.At(x, y));
        const bool wood = woodPixels > 3;
        if (wood && (chests.empty() || chests.back().second != x - 1)) chests.emplace_back(x, x);
        else if (wood) chests.back().second = x;
    }
    std::erase_if(chests, [&](const auto& run) { return run.second - run.first < shot.Width() / 30; });
    ASSERT_EQ(chests.size(), 3u) << "three chests in a row";
    EXPECT_GT(chests.front().first, 0) << "the row is not cut at the left";
    EXPECT_LT(chests.back().second, shot.Width() - 1) << "nor at the right";
    for (const auto& [x0, x1] : chests) {
        SCOPED_TRACE(x0);
        const float f0 = float(x0) / float(shot.Width()), f1 = float(x1 + 1) / float(shot.Width());
        EXPECT_GT(CountIn(shot, f0, 0.5f, f1, 0.7f, Orange), (x1 - x0) * 10) << "its button under it";
        EXPECT_EQ(CountIn(shot, f0, 0.36f, f1, 0.48f, Orange), 0) << "no button over it";
    }
    EXPECT_GT(CountIn(shot, 0.25f, 0.76f, 0.75f, 0.9f, Navy), area / 1000) << "NO THANKS, near the bottom";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChestRoomScreenshot,
                         ::testing::Values(Screen{"Portrait", 540, 1164}, Screen{"Landscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::App
