/*
 * Defines the game's own names for keys, mouse buttons and pad inputs, and lets a Binding hold one
 * of them as a kind plus a byte code.
 */
#pragma once
#include <cstdint>

namespace ash {

/// The keys the game binds, independent of the windowing library.
enum class Key : uint8_t {
    // Letters, Num1 to Num9 and F1 to F12 must stay in unbroken runs, because WindowInput.cpp adds
    // offsets to A, Num1 and F1.
    Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right, Space, Enter, Escape, Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

enum class GamepadButton : uint8_t { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

// PadAxisOf casts the platform's axis number straight to this enum, so the order matters.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One input that can trigger an action.
struct Binding {
    enum class Kind : uint8_t { Key, Mouse, Gamepad } kind = Kind::Key;
    uint8_t code = 0;

    static Binding Of(Key k) { return {Kind::Key, uint8_t(k)}; }
    static Binding Of(MouseButton b) { return {Kind::Mouse, uint8_t(b)}; }
    static Binding Of(GamepadButton b) { return {Kind::Gamepad, uint8_t(b)}; }
    bool operator==(const Binding&) const = default;
};

}  // namespace ash
