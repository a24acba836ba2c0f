/*
 * Runs the app in window mode over a prepared preference store, saves a picture of one screen and
 * counts pixels of an expected colour in the boxes where that screen's parts should lie. A Shot
 * names the menu to open and holds two lists of Region; the test picks one by whether the Screen
 * is taller than wide, and CountIn measures each box. The store has to be saved and closed before
 * the app starts on the same directory, and the picture can be loaded only after RunWindow
 * returns.
 */
#include "app/WindowRun.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Shares its program with the in-play screen's pictures, which turn the leak checker off for the software
// GL driver's threads.

namespace Kestrune::App {
namespace {

using Pixel = std::function<bool(glm::u8vec4)>;

/// Pixels passing `test` in the box given as fractions of the picture, rows counted from its top.
int CountIn(const ash::Image& image, float x0, float y0, float x1, float y1, const Pixel& test) {
    // Edges are truncated to whole pixels, and the right and bottom ones are left out. At 540 by
    // 1164, a box from 0.8 to 1 across and 0.6 to 0.92 down covers columns 432 to 539 and rows 698
    // to 1069. Fractions have to stay within 0 to 1 to keep the lookups inside the picture.
    int n = 0;
    for (int y = int(y0 * image.Height()); y < int(y1 * image.Height()); ++y)
        for (int x = int(x0 * image.Width()); x < int(x1 * image.Width()); ++x) n += test(image.At(x, y));
    return n;
}

// The colour tests ignore alpha and can overlap: (230, 185, 60) passes both Orange and Gold, so a
// region depends on its box as much as on its colour.
bool Green(glm::u8vec4 c) { return c.g > 150 && c.r < 110 && c.b < 140; }
bool Orange(glm::u8vec4 c) { return c.r > 200 && c.g > 120 && c.g < 190 && c.b < 80; }
bool Gold(glm::u8vec4 c) { return c.r > 220 && c.g > 180 && c.b < 150; }
// The lower bound on blue keeps plain black from counting as the card.
bool Navy(glm::u8vec4 c) { return c.r < 50 && c.g < 60 && c.b > 25 && c.b < 80; }
/// The second rank's badge (130 experience on the ladder 0, 100, 250...).
bool Bronze(glm::u8vec4 c) { return c.r > 140 && c.g > 80 && c.g < 140 && c.b < 90 && c.r > c.g + 40; }

struct Region {
    const char* what;
    float x0, y0, x1, y1;
    Pixel test;
    int atLeast;  // per 100,000 pixels of the picture
};

struct Shot {
    const char* name;
    const char* menu;
    std::vector<Region> portrait;
    std::vector<Region> landscape;
};

struct Screen {
    const char* name;
    int width;
    int height;
};

class ProgressionScreenshot : public ::testing::TestWithParam<std::tuple<Shot, Screen>> {};

// Each screen opened from the home screen over a store with one level won (its challenge is ready to claim)
// and 120 coins, and looked at where a player expects its parts.
TEST_P(ProgressionScreenshot, ShowsItsPartsWhereAPlayerLooksForThem) {
    const auto& [shot, screen] = GetParam();
    // The final 0 leaves a video driver already set in the environment in force.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrune-progression-" + std::string(shot.name) + screen.name + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "data");
    {
        ash::PrefStore store(dir / "data" / "prefs.db");
        store.SetInt("WINS1", 1);
        store.SetInt("LEVELSPLAYED1", 1);
        store.SetInt("COINS", 120);
        // 130 lies between the ladder's 100 and 250, hence the Bronze badge and a bar that is only
        // partly filled.
        store.SetInt("RANKEXP1", 130);
        ASSERT_TRUE(store.Save());
    }
    AppOptions options;
    options.mode = RunMode::Window;
    options.frames = 240;
    options.width = screen.width;
    options.height = screen.height;
    options.menu = shot.menu;
    options.screenshot = (dir / "shot.png").string();
    ASSERT_EQ(RunWindow(options, dir / "data"), 0);
    const auto image = ash::Image::Load(options.screenshot);
    ASSERT_TRUE(image);
    // Integer division gives 6 for 540 by 1164 and 9 for 1280 by 720, so a region asking for 300
    // needs more than 1800 or 2700 pixels. Below 100,000 pixels it would be 0, and one matching
    // pixel would be enough.
    const int scale = image->Width() * image->Height() / 100000;
    const bool portrait = screen.height > screen.width;
    for (const Region& r : portrait ? shot.portrait : shot.landscape)
        EXPECT_GT(CountIn(*image, r.x0, r.y0, r.x1, r.y1, r.test), r.atLeast * scale) << shot.name << ": " << r.what;
    // A failed EXPECT still reaches this line, so the variable has to be set beforehand, to any
    // value, to look at the picture afterwards.
    if (!std::getenv("KESTRUNE_KEEP_SCREENSHOTS")) std::filesystem::remove_all(dir);
}

const Shot kShots[] = {
    {"Achievements",
     "achievements",
     {{"the rank badge at the left of the rank block", 0.f, 0.08f, 0.3f, 0.2f, Bronze, 300},
      {"the experience in gold at the right of the rank block", 0.6f, 0.08f, 1.f, 0.2f, Gold, 40},
      {"the rank bar partly filled in gold", 0.3f, 0.12f, 0.9f, 0.2f, Gold, 100},
      {"a claim button at the right of the list, low (done rows go down)", 0.8f, 0.6f, 1.f, 0.92f, Green, 150}},
     {{"the rank badge at the left of the rank block", 0.f, 0.12f, 0.25f, 0.36f, Bronze, 300},
      {"the experience in gold at the right of the rank block", 0.7f, 0.12f, 1.f, 0.25f, Gold, 40},
      {"the rank bar partly filled in gold", 0.3f, 0.22f, 0.9f, 0.36f, Gold, 100},
      {"a claim button in the list's second column", 0.85f, 0.4f, 1.f, 0.9f, Green, 100}}},
    {"Skins",
     "skins",
     {{"the worn skin's card, green, first in the grid", 0.f, 0.1f, 0.5f, 0.32f, Green, 1500},
      {"the balance in gold at the top right", 0.6f, 0.06f, 1.f, 0.12f, Gold, 40},
      {"the video button above the banner", 0.15f, 0.86f, 0.85f, 0.94f, Orange, 1500}},
     {{"the worn skin's card, green, first in the grid", 0.f, 0.1f, 0.3f, 0.5f, Green, 1500},
      {"the balance in gold at the top right", 0.6f, 0.1f, 1.f, 0.2f, Gold, 30},
      {"the video button above the banner", 0.15f, 0.8f, 0.85f, 0.9f, Orange, 1500}}},
    {"RankPanel",
     "rank",
     {{"the panel's card, above the home menu's buttons", 0.f, 0.3f, 1.f, 0.55f, Navy, 2000},
      {"the rewarded button at the card's lower right", 0.5f, 0.4f, 1.f, 0.55f, Orange, 500},
      {"the announcement in gold at the card's lower left", 0.f, 0.4f, 0.5f, 0.55f, Gold, 50}},
     {{"the panel's card", 0.2f, 0.15f, 0.8f, 0.65f, Navy, 2000},
      {"the rewarded button at the card's lower right", 0.5f, 0.35f, 0.8f, 0.65f, Orange, 500},
      {"the announcement in gold at the card's lower left", 0.2f, 0.35f, 0.5f, 0.65f, Gold, 50}}},
};

// Three shots by two screens make six tests, named like SkinsPortrait; the joined names have to
// stay unique.
INSTANTIATE_TEST_SUITE_P(Screens, ProgressionScreenshot,
                         ::testing::Combine(::testing::ValuesIn(kShots),
                                            ::testing::Values(Screen{"Portrait", 540, 1164},
                                                              Screen{"Landscape", 1280, 720})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace Kestrune::App
