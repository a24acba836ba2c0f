#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace ash {

class Input;
class Window;
struct WindowEvent;

/// Turns the window's events into the frame's input. Keys go by their physical position (WASD stays under the
/// same fingers on any keyboard layout); mouse buttons, gamepad buttons, sticks, triggers and connection go to
/// their Input state. The left mouse button and every finger also become pointer events in framebuffer pixels,
/// origin bottom-left, y up, as the interface expects; mouse events the platform makes up from touches are
/// dropped, since the touches arrive themselves. Losing focus releases every key and mouse button and cancels
/// the pointers, so nothing stays held while the player is away. Input's rumble goes to the gamepad used last.
class WindowInput {
public:
    /// Pointer id of the left mouse button. Fingers get ids from 0 up: the lowest one free when they touch.
    static constexpr int kMousePointer = -1;

    /// Sends rumble to a gamepad (the window's device id): strengths 0..1, duration in milliseconds. False when
    /// that device cannot rumble.
    using RumbleBackend = std::function<bool(int32_t device, float low, float high, int milliseconds)>;

    /// Installs itself as the input's rumble device, through the platform's controller rumble. `input` must
    /// outlive the adapter, which takes the rumble device away again when it goes.
    explicit WindowInput(Input& input);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    /// Feeds the window's events of this frame (call after Window::PumpEvents).
    void Feed(const Window& window);
    /// Feeds events in window coordinates (top-left origin, `windowSize` screen units) for a framebuffer of
    /// `drawableSize` pixels.
    void Feed(std::span<const WindowEvent> events, glm::ivec2 windowSize, glm::ivec2 drawableSize);

    /// Replaces how rumble reaches a device (tests; platforms without controllers).
    void SetRumbleBackend(RumbleBackend backend) { _rumble = std::move(backend); }
    /// The gamepad that rumbles: the one that was used or connected last; -1 when none is connected.
    int32_t ActiveGamepad() const { return _activePad; }
    /// Fingers on the screen now.
    size_t TouchCount() const { return _fingers.size(); }

private:
    struct Finger {
        int64_t finger;  // the platform's id
        int id;          // the pointer's
        glm::vec2 at;
    };
    struct Pad {
        int32_t device;
        uint16_t heldButtons;  // bit per GamepadButton
        uint8_t movedAxes;     // bit per GamepadAxis away from rest
    };

    void Handle(const WindowEvent& e);
    void ReleaseAll();
    Pad* FindPad(int32_t device);
    void RemovePad(int32_t device);
    Finger* FindFinger(int64_t finger);
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromNormalised(float nx, float ny) const;

    Input& _input;
    RumbleBackend _rumble;
    glm::vec2 _windowSize{0.f};
    glm::vec2 _drawableSize{0.f};
    bool _mouseHeld = false;  // the left button, as a pointer
    std::vector<Finger> _fingers;
    std::vector<Pad> _pads;
    int32_t _activePad = -1;
};

}  // namespace ash
