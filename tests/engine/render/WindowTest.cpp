/*
 * Checks how a window picks its size and how it turns SDL events into the engine's own list. The
 * size test calls a static function and needs no window. The event test pushes hand-made SDL
 * events into the queue, pumps once and compares the results by index, so the order of pushing
 * matters.
 */
#include "engine/render/Window.h"
#include "tests/engine/render/GpuFixture.h"

#include <SDL.h>

#include <vector>

namespace ash::test {
namespace {

TEST(WindowSize, TheWantedSizeShrinksToFitTheScreenKeepingItsShape) {
    struct Case {
        const char* name;
        glm::ivec2 wanted, screen;
        glm::ivec2 expected;
    };
    const std::vector<Case> cases{
        {"unknown screen", {540, 1164}, {0, 0}, {540, 1164}},
        {"tall screen with room", {540, 1164}, {2560, 1440}, {540, 1164}},
        {"1080p: scaled to 90% of the height", {540, 1164}, {1920, 1080}, {451, 972}},
        {"narrow screen: limited by the width", {540, 1164}, {400, 3000}, {360, 776}},
        {"landscape on a small screen", {1920, 1080}, {1280, 800}, {1152, 648}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is 90% of the screen on either axis. For 1080p the height becomes 972 and the
        // width 540 * 972 / 1164, about 450.9, rounded to 451. A window that already fits is not
        // enlarged.
        const glm::ivec2 size = Window::FitToScreen(c.wanted, c.screen);
        EXPECT_EQ(size, c.expected);
        // Rounding to whole pixels shifts the ratio slightly, hence the tolerance.
        EXPECT_NEAR(float(size.y) / float(size.x), float(c.wanted.y) / float(c.wanted.x), 0.01f);
    }
}

using WindowEvents = GpuTest;

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(WindowEvents, PlatformEventsBecomeTheFramesEventList) {
    // Without this, start-up events would be counted among the six expected below.
    window->PumpEvents();  // whatever the platform queued at start-up
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(Window::kDefaultWidth, Window::kDefaultHeight))
        << "headless windows keep the reference-shaped default";

    std::vector<SDL_Event> events;
    events.push_back(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    events.push_back(Key(SDL_KEYUP, SDLK_ESCAPE, 0));
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so the checks below multiply by its
    // size.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    events.push_back(touch);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL puts this id on mouse events it makes up from touches; it is what sets fromTouch.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 270;
    mouse.button.y = 291;
    events.push_back(mouse);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The raw range is lopsided, -32768 to 32767, so dividing by 32767 alone would give slightly
    // less than -1.
    axis.caxis.value = -32768;
    events.push_back(axis);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.push_back(quit);
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    // A queued quit event changes nothing until the pump reads it.
    EXPECT_FALSE(window->QuitRequested());
    const auto out = window->PumpEvents();
    // Guards the indexing below.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].type, WindowEventType::KeyDown);
    EXPECT_EQ(out[0].key, 'a');
    EXPECT_EQ(out[0].modifiers, kModShift);
    EXPECT_EQ(out[1].type, WindowEventType::KeyUp);
    EXPECT_EQ(out[1].key, 27);
    EXPECT_EQ(out[2].type, WindowEventType::TouchDown);
    EXPECT_EQ(out[2].finger, 7);
    EXPECT_EQ(out[2].x, 0.5f * float(window->Size().x));
    EXPECT_EQ(out[2].y, 0.25f * float(window->Size().y));
    EXPECT_EQ(out[3].type, WindowEventType::MouseDown);
    EXPECT_TRUE(out[3].fromTouch) << "the input layer must be able to drop touch-emulated clicks";
    EXPECT_EQ(out[3].button, kMouseLeft);
    EXPECT_EQ(out[4].type, WindowEventType::GamepadAxis);
    EXPECT_EQ(out[4].value, -1.f) << "the most negative raw value still maps inside -1..1";
    EXPECT_EQ(out[5].type, WindowEventType::Quit);
    EXPECT_TRUE(window->QuitRequested());

    EXPECT_TRUE(window->PumpEvents().empty()) << "each pump replaces the previous frame's list";
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input waits until a text field asks for it";
    window->SetTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    // SDL keeps text input as global state, so it is switched off again for later tests.
    window->SetTextInput(false);
}

}  // namespace
}  // namespace ash::test
