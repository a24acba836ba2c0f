/*
 * Feeds platform window events through WindowInput and checks what Input then reports for keys,
 * pointers, gamepads and rumble. Each Feed hands over one batch of events with the window and
 * framebuffer sizes; the adapter turns them into key and button state, which is polled, and
 * pointer events, which queue up until TakePointers empties the queue. The adapter also remembers
 * what outlasts a batch: the fingers that are down, the connected gamepads and the one used last.
 * Rumble flows the other way, from Input through the adapter to a backend.
 */
#include "engine/render/WindowEvent.h"

#include "engine/input/Input.h"
#include "engine/input/WindowInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ash {
namespace {

// A high-density window: 540x1164 window units over a 1080x2328 framebuffer.
class WindowInputTest : public ::testing::Test {
protected:
    // The framebuffer is exactly twice the window in both directions, so one window unit covers
    // two pixels.
    void Feed(std::vector<WindowEvent> events) { adapter->Feed(events, {540, 1164}, {1080, 2328}); }

    static WindowEvent KeyEvent(WindowEventType type, int32_t scancode, int32_t key = 0) {
        WindowEvent e;
        e.type = type;
        e.scancode = scancode;
        e.key = key;
        return e;
    }
    static WindowEvent Mouse(WindowEventType type, float x, float y, uint8_t button = kMouseLeft, bool fromTouch = false) {
        WindowEvent e;
        e.type = type;
        e.x = x, e.y = y;
        e.button = button;
        e.fromTouch = fromTouch;
        return e;
    }
    // Touch positions are fractions of the window from 0 to 1 with y down, unlike the mouse's
    // window units.
    static WindowEvent Touch(WindowEventType type, int64_t finger, float nx, float ny) {
        WindowEvent e;
        e.type = type;
        e.finger = finger;
        e.nx = nx, e.ny = ny;
        return e;
    }
    static WindowEvent Pad(WindowEventType type, int32_t device, int button = 0, float value = 0.f) {
        WindowEvent e;
        e.type = type;
        e.device = device;
        e.button = uint8_t(button);
        // Button and axis events carry their number in different fields; filling both lets one
        // helper build either.
        e.axis = button;
        e.value = value;
        return e;
    }
    static WindowEvent Of(WindowEventType type) {
        WindowEvent e;
        e.type = type;
        return e;
    }

    // Declared before the adapter, so it is destroyed after it: the adapter detaches its rumble
    // device from an Input that still exists.
    Input input;
    std::unique_ptr<WindowInput> adapter = std::make_unique<WindowInput>(input);
};

TEST_F(WindowInputTest, KeysGoByPositionWithTheKeyCodeAsFallback) {
    // Key codes of keys without a character are their scancode with this bit set, so 82 is Up in
    // either field.
    constexpr int32_t kScancodeBit = 1 << 30;
    struct Case {
        int32_t scancode, key;
        Key expect;
    };
    // The scancode wins over the key code: 4 with 'q' is A. With scancode 0 the key code decides.
    const Case cases[] = {
        {4, 'q', Key::A},     // the A position prints Q on some layouts: movement keys stay put
        {26, 'z', Key::W},
        {29, 'y', Key::Z},
        {30, '1', Key::Num1}, {38, '9', Key::Num9}, {39, '0', Key::Num0},
        {40, '\r', Key::Enter}, {88, 0, Key::Enter}, {41, 27, Key::Escape}, {42, '\b', Key::Backspace},
        {43, '\t', Key::Tab}, {44, ' ', Key::Space},
        {58, 0, Key::F1}, {69, 0, Key::F12},
        {79, 0, Key::Right}, {80, 0, Key::Left}, {81, 0, Key::Down}, {82, 0, Key::Up},
        {224, 0, Key::LeftCtrl}, {225, 0, Key::LeftShift}, {228, 0, Key::RightCtrl}, {229, 0, Key::RightShift},
        {0, 'd', Key::D}, {0, '7', Key::Num7}, {0, 27, Key::Escape}, {0, kScancodeBit | 82, Key::Up},
        {57, 0, Key::Unknown},  // caps lock: not a game key
        {0, '#', Key::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scancode " << c.scancode << " key " << c.key);
        Feed({KeyEvent(WindowEventType::KeyDown, c.scancode, c.key)});
        // Goes through the keys from 1 up, so an event that sets a second key, or a key where
        // Unknown is expected, fails.
        for (int k = 1; k < int(Key::Count); ++k)
            EXPECT_EQ(input.KeyDown(Key(k)), Key(k) == c.expect) << "key " << k;
        Feed({KeyEvent(WindowEventType::KeyUp, c.scancode, c.key)});
        if (c.expect != Key::Unknown) {
            EXPECT_TRUE(input.KeyReleased(c.expect));
        }
        // Clears the release edge, so that it cannot count for the next case.
        input.EndFrame();
    }
}

TEST_F(WindowInputTest, MouseBecomesAPointerInBottomUpFramebufferPixels) {
    struct Case {
        glm::vec2 window;
        glm::vec2 pixels;  // the centre of the framebuffer pixels under the mouse
    };
    // With scale 2, window x 0 has its centre at (0 + 0.5) * 2 = 1, and y is flipped: 2328 - (0 +
    // 0.5) * 2 = 2327. The last unit, 1163, gives 2328 - 2327 = 1.
    const Case cases[] = {
        {{0, 0}, {1, 2327}},        // top-left
        {{539, 1163}, {1079, 1}},   // bottom-right
        {{270, 582}, {541, 1163}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << ", " << c.window.y);
        Feed({Mouse(WindowEventType::MouseDown, c.window.x, c.window.y)});
        const std::vector<PointerEvent> down = input.TakePointers();
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].id, WindowInput::kMousePointer);
        EXPECT_EQ(down[0].phase, PointerPhase::Down);
        EXPECT_EQ(down[0].position, c.pixels);
        EXPECT_EQ(input.MousePosition(), c.pixels);
        EXPECT_TRUE(input.MouseDown(MouseButton::Left));
        Feed({Mouse(WindowEventType::MouseUp, c.window.x, c.window.y)});
        EXPECT_EQ(input.TakePointers().at(0).phase, PointerPhase::Up);
    }

    // Only the left button drags a pointer; the others are buttons only.
    Feed({Mouse(WindowEventType::MouseMove, 10, 10), Mouse(WindowEventType::MouseDown, 10, 10, kMouseRight),
          Mouse(WindowEventType::MouseMove, 20, 20)});
    // No pointer was down: a hovering mouse and a right-button drag move MousePosition without
    // producing pointer events.
    EXPECT_TRUE(input.TakePointers().empty());
    EXPECT_TRUE(input.MouseDown(MouseButton::Right));
    EXPECT_EQ(input.MousePosition(), glm::vec2(41, 2287));
    Feed({Mouse(WindowEventType::MouseDown, 20, 20), Mouse(WindowEventType::MouseMove, 30, 20),
          Mouse(WindowEventType::MouseUp, 30, 20)});
    const std::vector<PointerEvent> drag = input.TakePointers();
    ASSERT_EQ(drag.size(), 3u);
    EXPECT_EQ(drag[1].phase, PointerPhase::Move);
    EXPECT_EQ(drag[1].position, glm::vec2(61, 2287));

    // Mouse events made up from a touch are dropped: the touch itself arrives too.
    Feed({Mouse(WindowEventType::MouseDown, 5, 5, kMouseLeft, true), Mouse(WindowEventType::MouseMove, 6, 6, 0, true)});
    // A made-up mouse event is ignored completely, so the mouse position stays at the end of the
    // drag too.
    EXPECT_TRUE(input.TakePointers().empty());
    EXPECT_EQ(input.MousePosition(), glm::vec2(61, 2287));
}

TEST_F(WindowInputTest, FingersGetTheirOwnReusedIdsApartFromTheMouse) {
    Feed({Touch(WindowEventType::TouchDown, 1001, 0.25f, 0.25f), Touch(WindowEventType::TouchDown, 2002, 0.5f, 1.f),
          Mouse(WindowEventType::MouseDown, 0, 0)});
    std::vector<PointerEvent> events = input.TakePointers();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, 0);
    // Fractions of the framebuffer, flipped in y: 0.25 * 1080 = 270 and (1 - 0.25) * 2328 = 1746.
    // No half unit is added, unlike for the mouse.
    EXPECT_EQ(events[0].position, glm::vec2(270, 1746));
    EXPECT_EQ(events[1].id, 1);
    EXPECT_EQ(events[1].position, glm::vec2(540, 0));
    EXPECT_EQ(events[2].id, WindowInput::kMousePointer);

    Feed({Touch(WindowEventType::TouchMove, 1001, 0.5f, 0.5f), Touch(WindowEventType::TouchUp, 1001, 0.5f, 0.5f),
          Touch(WindowEventType::TouchDown, 3003, 0.f, 0.f),   // takes the freed id 0
          Touch(WindowEventType::TouchDown, 3003, 0.f, 0.f),   // reported twice
          Touch(WindowEventType::TouchMove, 4004, 0.f, 0.f)}); // never touched down
    events = input.TakePointers();
    // Five events give three: the second touch-down of a finger already down and the move of an
    // unknown finger are dropped.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Move);
    EXPECT_EQ(events[0].position, glm::vec2(540, 1164));
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_EQ(events[1].id, 0);
    EXPECT_EQ(events[2].phase, PointerPhase::Down);
    EXPECT_EQ(events[2].id, 0);
    EXPECT_EQ(adapter->TouchCount(), 2u);
}

TEST_F(WindowInputTest, LosingFocusReleasesEverythingHeld) {
    Feed({KeyEvent(WindowEventType::KeyDown, 26), Mouse(WindowEventType::MouseDown, 100, 100),
          Touch(WindowEventType::TouchDown, 77, 0.5f, 0.5f), Touch(WindowEventType::TouchMove, 77, 0.25f, 0.5f)});
    // Empties the queue and ends the press edges, so what follows comes from losing focus alone.
    input.TakePointers();
    input.EndFrame();
    Feed({Of(WindowEventType::FocusLost)});
    EXPECT_FALSE(input.KeyDown(Key::W));
    EXPECT_TRUE(input.KeyReleased(Key::W)) << "game code sees the release";
    EXPECT_FALSE(input.MouseDown(MouseButton::Left));
    const std::vector<PointerEvent> cancelled = input.TakePointers();
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].id, WindowInput::kMousePointer);
    // The press ends as Cancel rather than Up: the release itself was not seen.
    EXPECT_EQ(cancelled[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(cancelled[1].id, 0);
    EXPECT_EQ(cancelled[1].phase, PointerPhase::Cancel);
    EXPECT_EQ(cancelled[1].position, glm::vec2(270, 1164)) << "where the finger was last";

    // The finger lifted while away is already let go; the next touch starts afresh.
    Feed({Of(WindowEventType::FocusGained), Touch(WindowEventType::TouchUp, 77, 0.5f, 0.5f),
          Mouse(WindowEventType::MouseUp, 100, 100)});
    // Both pointers ended with the cancel, so their late releases find nothing to end and are
    // dropped.
    EXPECT_TRUE(input.TakePointers().empty());
}

TEST_F(WindowInputTest, GamepadButtonsAxesAndConnection) {
    struct ButtonCase {
        int platform;
        GamepadButton expect;
    };
    // The platform's numbers have gaps: 5, 7 and 8 are not in the table, and 5 must not reach any
    // button.
    const ButtonCase buttons[] = {
        {0, GamepadButton::A},           {1, GamepadButton::B},
        {2, GamepadButton::X},           {3, GamepadButton::Y},
        {4, GamepadButton::Back},        {6, GamepadButton::Start},
        {9, GamepadButton::LeftShoulder}, {10, GamepadButton::RightShoulder},
        {11, GamepadButton::DpadUp},     {12, GamepadButton::DpadDown},
        {13, GamepadButton::DpadLeft},   {14, GamepadButton::DpadRight},
    };
    Feed({Pad(WindowEventType::GamepadButtonDown, 7, 0)});
    EXPECT_FALSE(input.GamepadDown(GamepadButton::A)) << "a device that was never connected";

    Feed({Pad(WindowEventType::GamepadAdded, 7)});
    EXPECT_TRUE(input.GamepadConnected());
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.platform);
        Feed({Pad(WindowEventType::GamepadButtonDown, 7, c.platform)});
        EXPECT_TRUE(input.GamepadDown(c.expect));
        Feed({Pad(WindowEventType::GamepadButtonUp, 7, c.platform)});
        EXPECT_FALSE(input.GamepadDown(c.expect));
    }
    Feed({Pad(WindowEventType::GamepadButtonDown, 7, 5)});  // the guide button is not the game's
    for (int b = 0; b < int(GamepadButton::Count); ++b) EXPECT_FALSE(input.GamepadDown(GamepadButton(b)));

    // Axis 1 is the left stick's y, 5 the right trigger; 9 is no known axis and has to be ignored.
    Feed({Pad(WindowEventType::GamepadButtonDown, 7, 0), Pad(WindowEventType::GamepadAxis, 7, 1, -0.8f),
          Pad(WindowEventType::GamepadAxis, 7, 5, 0.5f), Pad(WindowEventType::GamepadAxis, 7, 9, 1.f)});
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::LeftY), -0.8f);
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::RightTrigger), 0.5f);
    EXPECT_GT(input.MoveAxis().y, 0.7f) << "stick pushed away from the player moves forward";

    // Unplugged mid-press: nothing stays held or tilted.
    Feed({Pad(WindowEventType::GamepadRemoved, 7)});
    EXPECT_FALSE(input.GamepadConnected());
    EXPECT_FALSE(input.GamepadDown(GamepadButton::A));
    // A removed device sends no further events, so without this reset the stick would stay at
    // -0.8.
    EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::LeftY), 0.f);
    EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::RightTrigger), 0.f);
}

TEST_F(WindowInputTest, RumbleGoesToTheGamepadUsedLast) {
    struct Call {
        int32_t device;
        float low, high;
        int ms;
    };
    std::vector<Call> calls;
    adapter->SetRumbleBackend([&](int32_t device, float low, float high, int ms) {
        calls.push_back({device, low, high, ms});
        return true;
    });
    input.Rumble(1.f, 1.f, 100);
    EXPECT_TRUE(calls.empty()) << "no gamepad";

    Feed({Pad(WindowEventType::GamepadAdded, 3), Pad(WindowEventType::GamepadAdded, 5)});
    EXPECT_EQ(adapter->ActiveGamepad(), 5);
    Feed({Pad(WindowEventType::GamepadButtonDown, 3, 0)});
    // Too small to count as use, so pad 3 stays active after its button press.
    Feed({Pad(WindowEventType::GamepadAxis, 5, 0, 0.05f)});  // a resting stick's noise
    input.Rumble(0.25f, 2.f, 150);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].device, 3);
    EXPECT_FLOAT_EQ(calls[0].low, 0.25f);
    EXPECT_FLOAT_EQ(calls[0].high, 1.f) << "strengths are clamped on the way";
    EXPECT_EQ(calls[0].ms, 150);

    Feed({Pad(WindowEventType::GamepadRemoved, 3)});
    input.Rumble(0.5f, 0.5f, 50);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].device, 5) << "falls back to the pad still connected";
    Feed({Pad(WindowEventType::GamepadRemoved, 5)});
    // With no pad left the request ends in the adapter and the backend is not called.
    input.Rumble(0.5f, 0.5f, 50);
    EXPECT_EQ(calls.size(), 2u);

    // The adapter takes its rumble device with it.
    Feed({Pad(WindowEventType::GamepadAdded, 8)});
    // Pad 8 is still connected, so the silence that follows can only come from the adapter being
    // gone. Without detaching, Input would call into a destroyed object.
    adapter.reset();
    input.Rumble(0.5f, 0.5f, 50);
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace ash
