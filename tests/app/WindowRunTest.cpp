#include "app/WindowRun.h"
#include "engine/render/Image.h"
#include "game/base/GameConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

// The window is opened and closed inside the test, and the software GL driver's worker threads can still be
// winding down when the leak checker suspends every thread at exit, which crashes the checker itself. Leak
// checking of the same drawing code runs in the render and interface GPU tests, which keep their window.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace Kestrune::App {
namespace {

std::filesystem::path freshFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole windowed path on the offscreen driver: the game scene is loaded, the first level is built and
// drawn, and the screenshot shows the sky above the arena and its ground in the middle, in the game's
// portrait window or at the size asked for (landscape too).
TEST(WindowRun, ScreenshotShowsTheFirstArena) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a driver chosen by the caller
    struct Case {
        const char* name;
        int width, height;  // --size; 0: none
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"default portrait", 0, 0, GameConfig::WINDOW_WIDTH, GameConfig::WINDOW_HEIGHT},
        {"landscape asked", 800, 450, 800, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = freshFolder("kestrune-window-");
        AppOptions options;
        options.mode = RunMode::Window;
        options.frames = 5;
        options.width = c.width;
        options.height = c.height;
        options.screenshot = (dir / "arena.png").string();
        ASSERT_EQ(RunWindow(options, dir / "data"), 0);

        const auto image = ash::Image::Load(options.screenshot);
        ASSERT_TRUE(image) << "no screenshot written";
        EXPECT_EQ(image->Width(), c.expectedWidth);
        EXPECT_EQ(image->Height(), c.expectedHeight);
        // The camera follows the player's ghost from above: the arena's green floor, the pale ghost near the
        // middle of the picture, and past the arena's edges the clear colour (a light blue).
        auto count = [&](int y0, int y1, auto&& test) {
            int n = 0;
            for (int y = y0; y < y1; y += 2)
                for (int x = 0; x < image->Width(); x += 2) n += test(image->At(x, y));
            return n;
        };
        const int h = image->Height();
        const int floor = count(0, h, [](glm::u8vec4 c) { return c.g > c.r + 20 && c.g > c.b + 20; });
        const int ghost = count(h / 3, 2 * h / 3, [](glm::u8vec4 c) { return c.r < 200 && c.g > 200 && c.b > 200; });
        const int sky = count(0, h, [](glm::u8vec4 c) { return c.b > c.r + 40 && c.b > 180; });
        EXPECT_GT(floor, 1000) << "green floor";
        EXPECT_GT(ghost, 20) << "the player's cyan ghost";
        EXPECT_GT(sky, 100) << "the clear colour beyond the arena";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace Kestrune::App
