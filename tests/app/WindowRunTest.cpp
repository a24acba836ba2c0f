#include "app/WindowRun.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace Kestrune::App {
namespace {

std::filesystem::path freshFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole windowed path on the offscreen driver: the game scene is loaded, the first level is built and
// drawn, and the screenshot shows the sky above the arena and its ground in the middle.
TEST(WindowRun, ScreenshotShowsTheFirstArena) {
    const auto dir = freshFolder("kestrune-window-");
    AppOptions options;
    options.mode = RunMode::Window;
    options.frames = 5;
    options.screenshot = (dir / "arena.png").string();
    ASSERT_EQ(RunWindow(options, dir / "data"), 0);

    const auto image = ash::Image::Load(options.screenshot);
    ASSERT_TRUE(image) << "no screenshot written";
    ASSERT_GT(image->Width(), 100);
    const glm::u8vec4 sky = image->At(image->Width() / 2, 5);
    const glm::u8vec4 ground = image->At(image->Width() / 2, image->Height() / 2);
    // The clear colour is a light blue; the ground material is green.
    EXPECT_GT(sky.b, sky.r) << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
    EXPECT_GT(ground.g, ground.r) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    EXPECT_GT(ground.g, ground.b);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Kestrune::App
