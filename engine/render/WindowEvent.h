#pragma once
#include <cstdint>

namespace ash {

enum class WindowEventType : uint8_t {
    Quit,          ///< the user closed the window or the system asked the program to end
    Resized,       ///< width/height: the new drawable size in pixels
    FocusGained,
    FocusLost,
    KeyDown,       ///< key, scancode, modifiers, repeat
    KeyUp,
    TextInput,     ///< text: UTF-8, NUL-terminated
    MouseMove,     ///< x, y; dx, dy
    MouseDown,     ///< x, y, button
    MouseUp,
    MouseWheel,    ///< dx, dy in wheel steps (positive: right, away from the user)
    TouchDown,     ///< finger; x, y in pixels; nx, ny normalised 0..1
    TouchMove,
    TouchUp,
    GamepadAdded,  ///< device
    GamepadRemoved,
    GamepadButtonDown,  ///< device, button
    GamepadButtonUp,
    GamepadAxis,   ///< device, axis, value in -1..1
};

/// Modifier bits of key events.
enum KeyModifier : uint16_t { kModShift = 1, kModCtrl = 2, kModAlt = 4, kModSuper = 8 };

/// Mouse buttons.
enum WindowMouseButton : uint8_t { kMouseLeft = 1, kMouseMiddle = 2, kMouseRight = 3 };

/// One input or window event of a frame, as a flat record: only the fields its type names are meaningful.
/// Coordinates are window pixels, origin at the top-left, y down. Keys carry the platform key code (printable
/// keys are their lower-case character: 'a', ' ', '\r' for return, 27 for escape; others as in SDL_keycode.h)
/// and the layout-independent scancode (USB HID usage id).
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    int32_t key = 0;
    int32_t scancode = 0;
    uint16_t modifiers = 0;
    bool repeat = false;
    /// Mouse events that the platform synthesised from a touch (the touch events arrive as well).
    bool fromTouch = false;
    uint8_t button = 0;
    int32_t width = 0, height = 0;
    float x = 0.f, y = 0.f;
    float dx = 0.f, dy = 0.f;
    float nx = 0.f, ny = 0.f;
    int64_t finger = 0;
    int32_t device = 0;
    int32_t axis = 0;
    float value = 0.f;
    char text[32] = {};
};

}  // namespace ash
