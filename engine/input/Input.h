#pragma once
#include "engine/input/Keys.h"
#include "engine/scene/System.h"
#include "engine/ui/Pointer.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Joystick;

/// Keyboard, mouse, touch and gamepad state for the frame, named actions and the movement stick.
/// Fed by the window's event pump (or by tests); "pressed"/"released" mean "since the previous frame".
class Input : public System {
public:
    /// Runs first in the after-frame phase, so edges last exactly one frame of game code.
    int Order() const override { return -1000; }
    void AfterUpdate(Scene&) override { EndFrame(); }

    // Feeding ------------------------------------------------------------------------------------------------
    void SetKey(Key key, bool down);
    void SetMouseButton(MouseButton button, bool down, glm::vec2 position);
    void SetMousePosition(glm::vec2 position);
    void SetGamepadButton(GamepadButton button, bool down);
    /// Axis value in -1..1 (triggers 0..1).
    void SetGamepadAxis(GamepadAxis axis, float value);
    void SetGamepadConnected(bool connected) { _gamepadConnected = connected; }
    /// Mouse wheel steps turned this frame (x: right, y: away from the user); they add up until the frame ends.
    void AddWheel(glm::vec2 steps) { _wheel += steps; }
    /// Touch and mouse as pointer events, queued for the interface and the game.
    void PushPointer(const PointerEvent& event) { _pointers.push_back(event); }
    /// Clears the one-frame edges. Called once per frame after game code ran.
    void EndFrame();

    // Reading ------------------------------------------------------------------------------------------------
    bool KeyDown(Key key) const { return _keys[size_t(key)].down; }
    bool KeyPressed(Key key) const { return _keys[size_t(key)].pressed; }
    bool KeyReleased(Key key) const { return _keys[size_t(key)].released; }
    bool MouseDown(MouseButton b) const { return _mouse[size_t(b)].down; }
    glm::vec2 MousePosition() const { return _mousePosition; }
    /// Wheel steps since the previous frame.
    glm::vec2 WheelDelta() const { return _wheel; }
    bool GamepadDown(GamepadButton b) const { return _pad[size_t(b)].down; }
    bool GamepadPressed(GamepadButton b) const { return _pad[size_t(b)].pressed; }
    float GamepadAxisValue(GamepadAxis axis) const { return _axes[size_t(axis)]; }
    bool GamepadConnected() const { return _gamepadConnected; }
    /// Pointer events since the last call, in order.
    std::vector<PointerEvent> TakePointers();

    // Actions ------------------------------------------------------------------------------------------------
    void Bind(std::string action, Binding binding);
    void ClearBindings(std::string_view action);
    bool ActionDown(std::string_view action) const;
    bool ActionPressed(std::string_view action) const;
    bool ActionReleased(std::string_view action) const;

    // Movement ----------------------------------------------------------------------------------------------
    /// Dead zone of the gamepad stick (fraction of full tilt).
    float stickDeadZone = 0.15f;
    /// The strongest of: the on-screen joystick (if any), WASD/arrow keys, the gamepad's left stick.
    /// Each axis is -1..1 and the vector's length at most 1.
    glm::vec2 MoveAxis(const Joystick* onScreen = nullptr) const;

    // Haptics -----------------------------------------------------------------------------------------------
    /// Rumble on the gamepad: strengths 0..1, duration in milliseconds. No-op without a rumble device.
    void Rumble(float lowFrequency, float highFrequency, int milliseconds);
    void SetRumbleDevice(std::function<void(float, float, int)> device) { _rumble = std::move(device); }

private:
    struct ButtonState {
        bool down = false;
        bool pressed = false;
        bool released = false;
        void Set(bool value) {
            if (value && !down) pressed = true;
            if (!value && down) released = true;
            down = value;
        }
    };
    const ButtonState& StateOf(Binding b) const;

    std::array<ButtonState, size_t(Key::Count)> _keys{};
    std::array<ButtonState, size_t(MouseButton::Count)> _mouse{};
    std::array<ButtonState, size_t(GamepadButton::Count)> _pad{};
    std::array<float, size_t(GamepadAxis::Count)> _axes{};
    glm::vec2 _mousePosition{0.f};
    glm::vec2 _wheel{0.f};
    bool _gamepadConnected = false;
    std::vector<PointerEvent> _pointers;
    std::map<std::string, std::vector<Binding>, std::less<>> _actions;
    std::function<void(float, float, int)> _rumble;
};

}  // namespace ash
