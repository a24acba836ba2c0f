/*
 * Checks ParseCommandLine by handing it argument lists without the program's name, plus a flag
 * saying whether a display exists, so no window or game is started. A result either holds options
 * or leaves them empty and carries an exit code and a message. The tests cover how the run mode is
 * chosen, how values are read, and which inputs end the program before a run.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace Kestrune::App {
namespace {

TEST(AppOptions, ModeFollowsTheDisplayUnlessAsked) {
    struct Case {
        std::vector<std::string> args;
        bool hasDisplay;
        RunMode expect;
    };
    // With no arguments the display alone decides. An explicit mode beats it: --window holds even
    // without a display, and --demo goes headless although one is present.
    const Case cases[] = {
        {{}, true, RunMode::Window},
        {{}, false, RunMode::Headless},
        {{"--headless"}, true, RunMode::Headless},
        {{"--window"}, false, RunMode::Window},
        {{"--demo"}, true, RunMode::Headless},
        {{"--screenshot", "out.png"}, false, RunMode::Window},  // renders offscreen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult r = ParseCommandLine(c.args, c.hasDisplay);
        ASSERT_TRUE(r.options) << r.message;
        EXPECT_EQ(r.options->mode, c.expect);
    }
}

TEST(AppOptions, ValuesAreRead) {
    const ParseResult r = ParseCommandLine(
        {"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--scene", "Scenes/Other", "--panel",
         "rewarded", "--language", "KO", "--menu", "monsters"},
        false);
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->frames, 120);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->scene, "Scenes/Other");
    EXPECT_EQ(r.options->width, 0) << "no --size: the game's portrait default";
    EXPECT_EQ(r.options->panel, "rewarded");
    EXPECT_EQ(r.options->language, "KO");
    EXPECT_EQ(r.options->menu, "monsters");
    const ParseResult shot = ParseCommandLine({"--screenshot", "a.png"}, true);
    EXPECT_EQ(shot.options->frames, 60) << "a screenshot needs frames to render";
    const ParseResult landscape = ParseCommandLine({"--size", "1280x720"}, true);
    ASSERT_TRUE(landscape.options) << landscape.message;
    EXPECT_EQ(landscape.options->width, 1280);
    EXPECT_EQ(landscape.options->height, 720);
}

TEST(AppOptions, MistakesAndHelpExitWithoutRunning) {
    struct Case {
        std::vector<std::string> args;
        bool expectError;
    };
    // --help also leaves the options empty, but exits with 0, so only the exit code separates it
    // from a mistake. A size needs two positive whole numbers joined by a single x and has an
    // upper bound: "0x720" fails on its width, "12x" on its missing height, 99999 on the bound.
    const Case cases[] = {
        {{"--help"}, false},
        {{"--frames", "-3"}, true},
        {{"--frames", "many"}, true},
        {{"--window", "--headless"}, true},
        {{"--unknown"}, true},
        {{"--size", "1280"}, true},
        {{"--size", "0x720"}, true},
        {{"--size", "-5x10"}, true},
        {{"--size", "12x"}, true},
        {{"--size", "1280x720x3"}, true},
        {{"--size", "99999x10"}, true},
        {{"--size", "axb"}, true},
        {{"--panel", "shop"}, true},
        {{"--menu", "shop"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult r = ParseCommandLine(c.args, false);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode != 0, c.expectError);
        EXPECT_FALSE(r.message.empty());
    }
}

}  // namespace
}  // namespace Kestrune::App
