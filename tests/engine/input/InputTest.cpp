/*
 * Feeds raw key and gamepad state into Input and checks what the game reads back: presses and
 * releases, named actions, the movement axis and rumble. Setters change held state at once and
 * mark an edge only on a real change; EndFrame clears the edges and leaves held keys down.
 */
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

TEST(Input, EdgesLastOneFrame) {
    Input in;
    in.SetKey(Key::J, true);
    EXPECT_TRUE(in.KeyPressed(Key::J));
    EXPECT_TRUE(in.KeyDown(Key::J));
    in.EndFrame();
    EXPECT_FALSE(in.KeyPressed(Key::J));
    EXPECT_TRUE(in.KeyDown(Key::J));
    in.SetKey(Key::J, true);  // key repeat is not a new press
    EXPECT_FALSE(in.KeyPressed(Key::J));
    in.SetKey(Key::J, false);
    EXPECT_TRUE(in.KeyReleased(Key::J));
}

TEST(Input, ActionsCombineTheirBindings) {
    Input in;
    in.Bind("Ability1", Binding::Of(Key::J));
    in.Bind("Ability1", Binding::Of(MouseButton::Left));
    in.Bind("Ability1", Binding::Of(GamepadButton::A));
    EXPECT_FALSE(in.ActionDown("Ability1"));
    EXPECT_FALSE(in.ActionDown("Unbound"));
    in.SetGamepadButton(GamepadButton::A, true);
    EXPECT_TRUE(in.ActionPressed("Ability1"));
    in.SetKey(Key::J, true);
    in.EndFrame();
    // Two bindings are held here. Letting go of one releases nothing; the action is released with
    // the last.
    in.SetGamepadButton(GamepadButton::A, false);
    EXPECT_FALSE(in.ActionReleased("Ability1")) << "J still holds the action";
    in.SetKey(Key::J, false);
    EXPECT_TRUE(in.ActionReleased("Ability1"));
    in.ClearBindings("Ability1");
    in.SetKey(Key::J, true);
    EXPECT_FALSE(in.ActionDown("Ability1"));
}

TEST(Input, MoveAxisTakesTheStrongestSource) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        glm::vec2 stick;  // raw axes, y down as gamepads report it
        glm::vec2 expect;
    };
    // 1 / sqrt(2): two keys give (1, 1), which is scaled to length 1.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"nothing", {}, {0, 0}, {0, 0}},
        {"W", {Key::W}, {0, 0}, {0, 1}},
        {"diagonal keys are normalised", {Key::Right, Key::Up}, {0, 0}, {d, d}},
        {"opposite keys cancel", {Key::A, Key::D}, {0, 0}, {0, 0}},
        {"stick inside the dead zone", {}, {0.1f, 0.05f}, {0, 0}},
        {"stick up", {}, {0.f, -0.5f}, {0, 0.5f}},
        {"full keys beat a half stick", {Key::S}, {0.5f, 0.f}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        for (Key k : c.keys) in.SetKey(k, true);
        in.SetGamepadAxis(GamepadAxis::LeftX, c.stick.x);
        // Raw y points down and MoveAxis up, so -0.5 comes back as 0.5. That full value also shows
        // that a stick past the dead zone is not rescaled.
        in.SetGamepadAxis(GamepadAxis::LeftY, c.stick.y);
        const glm::vec2 v = in.MoveAxis();
        EXPECT_NEAR(v.x, c.expect.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expect.y, 1e-5f);
    }
}

TEST(Input, BadAxisValuesAreSanitised) {
    Input in;
    in.SetGamepadAxis(GamepadAxis::LeftX, 7.f);
    EXPECT_EQ(in.GamepadAxisValue(GamepadAxis::LeftX), 1.f);
    // NaN compares false with both limits, so a plain clamp can let it through; it has to read as
    // 0, not as the previous 1.
    in.SetGamepadAxis(GamepadAxis::LeftX, std::nanf(""));
    EXPECT_EQ(in.GamepadAxisValue(GamepadAxis::LeftX), 0.f);
}

TEST(Input, RumbleReachesTheDeviceClamped) {
    Input in;
    in.Rumble(1.f, 1.f, 100);  // no device: nothing happens
    float low = -1, high = -1;
    int ms = 0;
    in.SetRumbleDevice([&](float l, float h, int m) { low = l, high = h, ms = m; });
    // Each strength is clamped to 0..1 by itself: 2 becomes 1 and -1 becomes 0. The duration
    // passes unchanged.
    in.Rumble(2.f, -1.f, 250);
    EXPECT_EQ(low, 1.f);
    EXPECT_EQ(high, 0.f);
    EXPECT_EQ(ms, 250);
}

}  // namespace
}  // namespace ash
