/*
 * Checks how --autoplay combines with the other command-line options, and that a refused
 * combination names an option to look at. The same option can be valid or not depending on its
 * company: --frames goes with an autoplay screenshot but not with a headless autoplay run.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace Kestrune::App {
namespace {

TEST(AutoplayOptions, ReadAndChecked) {
    // This seed is 2^64 - 1, the largest unsigned 64-bit value, so parsing through a signed or
    // floating-point type would lose it. One more is refused in the test below.
    const ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--levels", "7", "--seed", "18446744073709551615"}, true);
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(r.options->levels, 7);
    EXPECT_EQ(r.options->seed, 18446744073709551615u);
    EXPECT_EQ(r.options->mode, RunMode::Headless);
    EXPECT_TRUE(ParseCommandLine({"--autostart"}, true).options->play);
    // A picture of the bot at play, even with no display: rendered offscreen after the frames asked for.
    const ParseResult shot = ParseCommandLine({"--autoplay", "--screenshot", "a.png", "--frames", "900"}, false);
    ASSERT_TRUE(shot.options) << shot.message;
    EXPECT_EQ(shot.options->mode, RunMode::Window);
    EXPECT_EQ(shot.options->frames, 900);
}

TEST(AutoplayOptions, RefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The expected name is not always the option that was typed: --levels alone must point to
    // --autoplay, which it depends on.
    const Case cases[] = {
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "abc"}, "--frames"},
        {{"--demo", "--screenshot", "a.png"}, "--screenshot"},
        {{"--window", "--demo"}, "--window"},
        {{"--demo", "--autoplay"}, "--autoplay"},
        {{"--headless", "--autoplay", "--screenshot", "a.png"}, "--screenshot"},
        {{"--levels", "3"}, "--autoplay"},
        {{"--headless", "--autoplay", "--levels", "0"}, "--levels"},
        {{"--headless", "--autoplay", "--frames", "10"}, "--frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult r = ParseCommandLine(c.args, true);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.exitCode, 0);
        // Only the option's name is searched for, so the rest of the wording can change freely.
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    }
}

}  // namespace
}  // namespace Kestrune::App
