/*
 * Translates window events into calls on Input. Feed stores the window and framebuffer sizes, then
 * hands the events in order to Handle, which converts codes and positions and updates Input.
 * Fingers and gamepads are kept in lists of what they hold, so that losing focus can cancel the
 * touches and unplugging a pad can release its buttons and axes. Rumble runs the other way: Input
 * calls back into this object, which forwards to the active pad.
 */
#include "engine/input/WindowInput.h"

#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvent.h"

#include <SDL.h>

#include <algorithm>

namespace ash {
namespace {

// Scancodes are USB HID usage ids: the key's position, whatever the layout prints on it.
Key KeyOfScancode(int32_t sc) {
    // Works by offset from the first letter: scancode 26 is A plus 22, which is W.
    if (sc >= 4 && sc <= 29) return Key(int(Key::A) + (sc - 4));
    // Only 1 to 9 fit the offset. Scancodes put 0 after 9, at 39, while Key puts Num0 before Num1,
    // so zero has its own case below.
    if (sc >= 30 && sc <= 38) return Key(int(Key::Num1) + (sc - 30));
    if (sc >= 58 && sc <= 69) return Key(int(Key::F1) + (sc - 58));
    switch (sc) {
        case 39: return Key::Num0;
        case 40: case 88: return Key::Enter;  // main and keypad
        case 41: return Key::Escape;
        case 42: return Key::Backspace;
        case 43: return Key::Tab;
        case 44: return Key::Space;
        case 79: return Key::Right;
        case 80: return Key::Left;
        case 81: return Key::Down;
        case 82: return Key::Up;
        case 224: return Key::LeftCtrl;
        case 225: return Key::LeftShift;
        case 228: return Key::RightCtrl;
        case 229: return Key::RightShift;
        default: return Key::Unknown;
    }
}

// For events without a scancode: printable keys are their character, the others their scancode with bit 30.
Key KeyOfCode(int32_t key) {
    constexpr int32_t kScancodeBit = 1 << 30;
    // The right arrow arrives as 79 with bit 30 set; clearing the bit leaves 79, which
    // KeyOfScancode turns into Key::Right.
    if (key & kScancodeBit) return KeyOfScancode(key & ~kScancodeBit);
    if (key >= 'a' && key <= 'z') return Key(int(Key::A) + (key - 'a'));
    if (key >= '1' && key <= '9') return Key(int(Key::Num1) + (key - '1'));
    switch (key) {
        case '0': return Key::Num0;
        case '\r': return Key::Enter;
        case 27: return Key::Escape;
        case '\b': return Key::Backspace;
        case '\t': return Key::Tab;
        case ' ': return Key::Space;
        default: return Key::Unknown;
    }
}

// The window reports controller buttons and axes in the platform's numbering.
bool PadButtonOf(uint8_t button, GamepadButton& out) {
    // The numbering has gaps, 5 among them, so the codes are listed one by one rather than cast.
    // When the result is false, out is left unset and must not be read.
    switch (button) {
        case 0: out = GamepadButton::A; return true;
        case 1: out = GamepadButton::B; return true;
        case 2: out = GamepadButton::X; return true;
        case 3: out = GamepadButton::Y; return true;
        case 4: out = GamepadButton::Back; return true;
        case 6: out = GamepadButton::Start; return true;
        case 9: out = GamepadButton::LeftShoulder; return true;
        case 10: out = GamepadButton::RightShoulder; return true;
        case 11: out = GamepadButton::DpadUp; return true;
        case 12: out = GamepadButton::DpadDown; return true;
        case 13: out = GamepadButton::DpadLeft; return true;
        case 14: out = GamepadButton::DpadRight; return true;
        default: return false;  // guide, stick clicks, paddles: not bound by the game
    }
}

bool PadAxisOf(int32_t axis, GamepadAxis& out) {
    // The range check has to come before the cast; Count itself is refused, so callers can use the
    // result as a bit index.
    if (axis < 0 || axis >= int32_t(GamepadAxis::Count)) return false;
    out = GamepadAxis(axis);  // left x/y, right x/y, left/right trigger, in that order on both sides
    return true;
}

bool MouseButtonOf(uint8_t button, MouseButton& out) {
    switch (button) {
        case kMouseLeft: out = MouseButton::Left; return true;
        case kMouseMiddle: out = MouseButton::Middle; return true;
        case kMouseRight: out = MouseButton::Right; return true;
        default: return false;
    }
}

bool ControllerRumble(int32_t device, float low, float high, int milliseconds) {
    // The window keeps every connected controller open; its device id is the controller's instance id.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickID(device));
    if (!controller) return false;
    // Strengths 0..1 are stretched to the 16-bit range, so 0.5 becomes 32767. They must not go
    // above 1, since converting a float that does not fit into Uint16 is undefined. SDL returns 0
    // on success.
    return SDL_GameControllerRumble(controller, Uint16(low * 65535.f), Uint16(high * 65535.f), Uint32(milliseconds)) == 0;
}

}  // namespace

// The callback looks up _activePad and _rumble when it is called, not now, so rumble follows a
// change of pad and a replaced backend. With no pad connected it does nothing.
WindowInput::WindowInput(Input& input) : _input(input), _rumble(ControllerRumble) {
    _input.SetRumbleDevice([this](float low, float high, int milliseconds) {
        if (_activePad >= 0 && _rumble) _rumble(_activePad, low, high, milliseconds);
    });
}

// The installed callback captures this, so leaving it in Input would let a later rumble call reach
// a destroyed object.
WindowInput::~WindowInput() { _input.SetRumbleDevice(nullptr); }

void WindowInput::Feed(const Window& window) { Feed(window.Events(), window.Size(), window.DrawableSize()); }

void WindowInput::Feed(std::span<const WindowEvent> events, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Both sizes must be set before the loop, because FromWindow and FromNormalised read them. One
    // pair of sizes serves the whole batch of events.
    _windowSize = glm::vec2(windowSize);
    _drawableSize = glm::vec2(drawableSize);
    for (const WindowEvent& e : events) Handle(e);
}

// With an 800x600 window and a 1600x1200 framebuffer the scale is 2, so the top-left event (0, 0)
// becomes (1, 1199). A window size of zero, as before the first Feed, uses scale 1 instead of
// dividing by zero.
glm::vec2 WindowInput::FromWindow(float x, float y) const {
    // High-density screens have more framebuffer pixels than window units. Events name a pixel: its centre.
    const glm::vec2 scale = _windowSize.x > 0.f && _windowSize.y > 0.f ? _drawableSize / _windowSize : glm::vec2(1.f);
    return {(x + 0.5f) * scale.x, _drawableSize.y - (y + 0.5f) * scale.y};
}

// Touch positions are fractions of the surface measured from the top, so only y is flipped: (0.25,
// 0.25) on 1600x1200 gives (400, 900).
glm::vec2 WindowInput::FromNormalised(float nx, float ny) const {
    return {nx * _drawableSize.x, (1.f - ny) * _drawableSize.y};
}

// The result points into the vector, so it is valid only until a finger is added or removed.
WindowInput::Finger* WindowInput::FindFinger(int64_t finger) {
    for (Finger& f : _fingers)
        if (f.finger == finger) return &f;
    return nullptr;
}

WindowInput::Pad* WindowInput::FindPad(int32_t device) {
    for (Pad& p : _pads)
        if (p.device == device) return &p;
    return nullptr;
}

// Does nothing for a device that is not in the list. The releases are sent before the erase,
// because pad points into _pads and is no longer usable afterwards.
void WindowInput::RemovePad(int32_t device) {
    Pad* pad = FindPad(device);
    if (!pad) return;
    // What the unplugged pad held must not stay held.
    for (int b = 0; b < int(GamepadButton::Count); ++b)
        if (pad->heldButtons & (1u << b)) _input.SetGamepadButton(GamepadButton(b), false);
    for (int a = 0; a < int(GamepadAxis::Count); ++a)
        if (pad->movedAxes & (1u << a)) _input.SetGamepadAxis(GamepadAxis(a), 0.f);
    _pads.erase(_pads.begin() + (pad - _pads.data()));
    // Removing the active pad hands over to the last one left in the list; removing another pad
    // leaves the active one alone. With pads 3 and 5 and 5 active, unplugging 5 makes 3 active.
    if (_activePad == device) _activePad = _pads.empty() ? -1 : _pads.back().device;
    _input.SetGamepadConnected(!_pads.empty());
}

// Gamepad state is not touched here; only keys, mouse buttons and pointers are let go.
void WindowInput::ReleaseAll() {
    // Starts at 1 to skip Key::Unknown, which Handle does not pass to Input either.
    for (int k = 1; k < int(Key::Count); ++k) _input.SetKey(Key(k), false);
    for (int b = 0; b < int(MouseButton::Count); ++b)
        _input.SetMouseButton(MouseButton(b), false, _input.MousePosition());
    // Cancel is sent only if a Down went out before it, so the receiver does not see the end of a
    // press that never began.
    if (_mouseHeld) _input.PushPointer({kMousePointer, PointerPhase::Cancel, _input.MousePosition()});
    _mouseHeld = false;
    for (const Finger& f : _fingers) _input.PushPointer({f.id, PointerPhase::Cancel, f.at});
    // Once the list is empty, later moves and lifts of these fingers find no entry and are
    // ignored, so a cancelled pointer gets no second ending.
    _fingers.clear();
}

void WindowInput::Handle(const WindowEvent& e) {
    switch (e.type) {
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp: {
            // Auto-repeat is dropped, so holding a key reaches Input as one press.
            if (e.repeat) return;
            // Scancode 0 means the event carries none, and only then is the character code used,
            // which depends on the keyboard layout.
            const Key key = e.scancode != 0 ? KeyOfScancode(e.scancode) : KeyOfCode(e.key);
            if (key != Key::Unknown) _input.SetKey(key, e.type == WindowEventType::KeyDown);
            return;
        }
        case WindowEventType::MouseWheel:
            if (!e.fromTouch) _input.AddWheel({e.dx, e.dy});
            return;
        case WindowEventType::MouseMove: {
            if (e.fromTouch) return;
            const glm::vec2 at = FromWindow(e.x, e.y);
            _input.SetMousePosition(at);
            // Hovering updates the mouse position only; pointer moves are sent only between the
            // left button's Down and its Up or Cancel.
            if (_mouseHeld) _input.PushPointer({kMousePointer, PointerPhase::Move, at});
            return;
        }
        case WindowEventType::MouseDown:
        case WindowEventType::MouseUp: {
            MouseButton button;
            if (e.fromTouch || !MouseButtonOf(e.button, button)) return;
            const bool down = e.type == WindowEventType::MouseDown;
            const glm::vec2 at = FromWindow(e.x, e.y);
            _input.SetMouseButton(button, down, at);
            // Comparing with _mouseHeld drops repeated presses and releases. After ReleaseAll has
            // cancelled the pointer, the real button release still reaches SetMouseButton but
            // sends no pointer Up.
            if (button == MouseButton::Left && down != _mouseHeld) {
                _mouseHeld = down;
                _input.PushPointer({kMousePointer, down ? PointerPhase::Down : PointerPhase::Up, at});
            }
            return;
        }
        case WindowEventType::TouchDown: {
            if (FindFinger(e.finger)) return;  // reported twice
            // Takes the lowest free id, so ids stay small and are reused: with 0 and 2 on the
            // screen, the next finger gets 1.
            int id = 0;
            while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
            const glm::vec2 at = FromNormalised(e.nx, e.ny);
            _fingers.push_back(Finger{e.finger, id, at});
            _input.PushPointer({id, PointerPhase::Down, at});
            return;
        }
        case WindowEventType::TouchMove:
        case WindowEventType::TouchUp: {
            Finger* finger = FindFinger(e.finger);
            if (!finger) return;  // touched down before the window had focus, or was cancelled
            const bool up = e.type == WindowEventType::TouchUp;
            finger->at = FromNormalised(e.nx, e.ny);
            _input.PushPointer({finger->id, up ? PointerPhase::Up : PointerPhase::Move, finger->at});
            // The erase comes last, because the event pushed above is still read through finger,
            // which points into the vector.
            if (up) std::erase_if(_fingers, [&](const Finger& f) { return f.finger == e.finger; });
            return;
        }
        case WindowEventType::FocusLost:
            ReleaseAll();
            return;
        case WindowEventType::GamepadAdded:
            // A pad reported twice keeps its existing entry and its held bits, but still becomes
            // the active one.
            if (!FindPad(e.device)) _pads.push_back(Pad{e.device, 0, 0});
            _activePad = e.device;
            _input.SetGamepadConnected(true);
            return;
        case WindowEventType::GamepadRemoved:
            RemovePad(e.device);
            return;
        case WindowEventType::GamepadButtonDown:
        case WindowEventType::GamepadButtonUp: {
            GamepadButton button;
            Pad* pad = FindPad(e.device);
            if (!pad || !PadButtonOf(e.button, button)) return;
            const bool down = e.type == WindowEventType::GamepadButtonDown;
            const auto bit = uint16_t(1u << int(button));
            // These bits are what RemovePad goes through to release the buttons. DpadRight has
            // index 11 and sets 0x800, so the twelve buttons fit into 16 bits.
            pad->heldButtons = down ? uint16_t(pad->heldButtons | bit) : uint16_t(pad->heldButtons & ~bit);
            _input.SetGamepadButton(button, down);
            // A release counts as use too, so letting go of a button also makes its pad the active
            // one.
            _activePad = e.device;
            return;
        }
        case WindowEventType::GamepadAxis: {
            GamepadAxis axis;
            Pad* pad = FindPad(e.device);
            if (!pad || !PadAxisOf(e.axis, axis)) return;
            const auto bit = uint8_t(1u << int(axis));
            // Any value other than exactly zero counts as moved, even slight jitter, so unplugging
            // the pad resets that axis as well.
            pad->movedAxes = e.value != 0.f ? uint8_t(pad->movedAxes | bit) : uint8_t(pad->movedAxes & ~bit);
            _input.SetGamepadAxis(axis, e.value);
            // Resting sticks jitter around zero; only a deliberate push makes a pad the active one.
            if (e.value > 0.5f || e.value < -0.5f) _activePad = e.device;
            return;
        }
        default:
            return;  // window state (size, focus gained, quit) is read from the window itself
    }
}

}  // namespace ash
