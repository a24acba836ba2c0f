#include "app/WindowRun.h"
#include "engine/render/Image.h"
#include "tests/game/ScreenRegions.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/progression/MonsterManager.h"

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

class WinScreenshot : public ::testing::TestWithParam<Screen> {};

using Testing::CountIn;

bool Gold(glm::u8vec4 c) { return c.r > 220 && c.g > 170 && c.g < 235 && c.b < 120; }
bool Green(glm::u8vec4 c) { return c.g > 130 && c.r < 110 && c.b < 110; }
bool Blue(glm::u8vec4 c) { return c.b > 200 && c.g > 160 && c.r < 120; }
bool Panel(glm::u8vec4 c) { return c.r < 60 && c.g < 70 && c.b > 35 && c.b < 90; }

/// The first level played and won in a window; `afterWin` frames later the picture is taken.
ash::Image WinPicture(const Screen& screen, int afterWin, const std::string& tag) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrune-win-" + tag + std::string(screen.name) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    constexpr int kWinFrame = 30;
    AppOptions options;
    options.mode = RunMode::Window;
    options.frames = kWinFrame + afterWin;
    options.width = screen.width;
    options.height = screen.height;
    options.screenshot = (dir / "win.png").string();
    const int code = RunWindow(options, dir / "data", [](GameSession& session, int frame) {
        Game* game = session.Context().services.game.Get();
        if (!game) return;
        // Experience before the level, so the panel's bar has something to show.
        if (frame == 4)
            if (MonsterManager* roster = MonsterManager::Instance(session.Context()).Get())
                if (MonstersData::MonsterData* record = roster->GetMonsterData(roster->SelectedId())) record->xp = 60.f;
        if (frame == 5) game->SetState(Game::States::Playing);
        if (frame == kWinFrame) game->SetState(Game::States::Win);
    });
    EXPECT_EQ(code, 0);
    auto image = ash::Image::Load(options.screenshot);
    // KESTRUNE_KEEP_SCREENSHOTS=<folder> keeps the pictures for a person to look at.
    if (const char* keep = std::getenv("KESTRUNE_KEEP_SCREENSHOTS"); keep && image)
        std::filesystem::copy_file(options.screenshot, std::filesystem::path(keep) / (tag + screen.name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
    return image ? std::move(*image) : ash::Image{};
}

// Right after the win: the title at the top, the experience panel with its blue bar below it, the coin row
// with the earned amount, and no next button yet.
TEST_P(WinScreenshot, ShowsTheExperiencePanelFirst) {
    const Screen& screen = GetParam();
    const ash::Image shot = WinPicture(screen, 50, "panel");
    ASSERT_EQ(shot.Width(), screen.width);
    ASSERT_EQ(shot.Height(), screen.height);
    EXPECT_GT(CountIn(shot, 0.2f, 0.03f, 0.8f, 0.22f, Gold), 150) << "the title";
    EXPECT_GT(CountIn(shot, 0.3f, 0.2f, 0.9f, 0.45f, Blue), 150) << "the experience bar";
    EXPECT_GT(CountIn(shot, 0.2f, 0.62f, 0.8f, 0.82f, Gold), 150) << "the coins the win paid";
    EXPECT_LT(CountIn(shot, 0.2f, 0.74f, 0.8f, 0.97f, Green), 50) << "no next button while the panel is open";
}

// Once the panel closed and the bar filled: the unlock block in the middle with its percentage, the next
// button at the bottom.
TEST_P(WinScreenshot, ShowsTheUnlockProgressAndTheNextButton) {
    const Screen& screen = GetParam();
    const ash::Image shot = WinPicture(screen, 360, "settled");
    ASSERT_EQ(shot.Width(), screen.width);
    EXPECT_GT(CountIn(shot, 0.2f, 0.45f, 0.8f, 0.7f, Gold), 300) << "the percentage";
    EXPECT_GT(CountIn(shot, 0.2f, 0.74f, 0.8f, 0.97f, Green), 500) << "the next button";
    EXPECT_GT(CountIn(shot, 0.5f, 0.62f, 0.95f, 0.82f, Panel), 100) << "the balance counter";
}

INSTANTIATE_TEST_SUITE_P(Screens, WinScreenshot,
                         ::testing::Values(Screen{"Portrait", 540, 1164}, Screen{"Landscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::App
