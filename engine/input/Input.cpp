/*
 * Keeps the current input state and answers questions about it by device, by named action or as
 * one movement vector. The setters record whether a button is held and latch its pressed and
 * released edges, which stay set until EndFrame clears them. Game code therefore has to read edges
 * between feeding and EndFrame. Pointer events are queued apart from this and leave only through
 * TakePointers.
 */
#include "engine/input/Input.h"

#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace ash {

// Repeated downs while the key is held set no new edge. A press and release within one frame
// leaves both edges set with the key up, so a quick tap is still seen. The key must be below
// Key::Count, as the index isn't checked.
void Input::SetKey(Key key, bool down) { _keys[size_t(key)].Set(down); }

void Input::SetMouseButton(MouseButton button, bool down, glm::vec2 position) {
    _mousePosition = position;
    _mouse[size_t(button)].Set(down);
}

void Input::SetMousePosition(glm::vec2 position) { _mousePosition = position; }

void Input::SetGamepadButton(GamepadButton button, bool down) { _pad[size_t(button)].Set(down); }

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    // std::clamp would let NaN through, so non-finite values become 0 first.
    _axes[size_t(axis)] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
}

// Held state, axes and queued pointer events carry over to the next frame.
void Input::EndFrame() {
    for (auto& s : _keys) s.pressed = s.released = false;
    for (auto& s : _mouse) s.pressed = s.released = false;
    for (auto& s : _pad) s.pressed = s.released = false;
    _wheel = glm::vec2(0.f);
}

std::vector<PointerEvent> Input::TakePointers() {
    std::vector<PointerEvent> out;
    out.swap(_pointers);
    return out;
}

void Input::Bind(std::string action, Binding binding) {
    auto& list = _actions[std::move(action)];
    // Binding the same input twice has no effect.
    if (std::find(list.begin(), list.end(), binding) == list.end()) list.push_back(binding);
}

void Input::ClearBindings(std::string_view action) {
    auto it = _actions.find(action);
    if (it != _actions.end()) _actions.erase(it);
}

// Codes past the end of an array read its last entry instead of memory beyond it.
const Input::ButtonState& Input::StateOf(Binding b) const {
    switch (b.kind) {
        case Binding::Kind::Key: return _keys[std::min<size_t>(b.code, _keys.size() - 1)];
        case Binding::Kind::Mouse: return _mouse[std::min<size_t>(b.code, _mouse.size() - 1)];
        case Binding::Kind::Gamepad: return _pad[std::min<size_t>(b.code, _pad.size() - 1)];
    }
    return _keys[0];
}

bool Input::ActionDown(std::string_view action) const {
    auto it = _actions.find(action);
    if (it == _actions.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](Binding b) { return StateOf(b).down; });
}

// True when any binding goes down, even if another one is already held; ActionReleased is
// stricter.
bool Input::ActionPressed(std::string_view action) const {
    auto it = _actions.find(action);
    if (it == _actions.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](Binding b) { return StateOf(b).pressed; });
}

bool Input::ActionReleased(std::string_view action) const {
    auto it = _actions.find(action);
    if (it == _actions.end()) return false;
    // Released only when no other binding of the action is still held.
    const bool anyReleased =
        std::any_of(it->second.begin(), it->second.end(), [&](Binding b) { return StateOf(b).released; });
    // With two bindings held, letting go of one gives false; letting go of the second gives true.
    return anyReleased && !ActionDown(action);
}

glm::vec2 Input::MoveAxis(const Joystick* onScreen) const {
    glm::vec2 keys{0.f};
    if (KeyDown(Key::A) || KeyDown(Key::Left)) keys.x -= 1.f;
    if (KeyDown(Key::D) || KeyDown(Key::Right)) keys.x += 1.f;
    if (KeyDown(Key::S) || KeyDown(Key::Down)) keys.y -= 1.f;
    if (KeyDown(Key::W) || KeyDown(Key::Up)) keys.y += 1.f;
    // W and D together give (1, 1), length 1.41, scaled to about (0.71, 0.71). The test also keeps
    // a zero vector away from normalize.
    if (glm::length(keys) > 1.f) keys = glm::normalize(keys);

    // Y is negated to match the keys, where up is positive.
    glm::vec2 stick{_axes[size_t(GamepadAxis::LeftX)], -_axes[size_t(GamepadAxis::LeftY)]};
    const float tilt = glm::length(stick);
    // Tilt beyond the dead zone is not rescaled, so at the default the output starts at 0.15
    // rather than at 0.
    if (tilt < stickDeadZone) {
        stick = glm::vec2(0.f);
    } else if (tilt > 1.f) {
        stick /= tilt;
    }

    // Only a strictly longer candidate wins, so ties go to the joystick, then the keys, then the
    // stick. The sources are never added together.
    glm::vec2 best = onScreen ? onScreen->Direction() : glm::vec2(0.f);
    for (glm::vec2 candidate : {keys, stick})
        if (glm::length(candidate) > glm::length(best)) best = candidate;
    return best;
}

void Input::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    // Strengths are clamped before the device sees them, so 1.5 arrives as 1.
    if (_rumble && milliseconds > 0)
        _rumble(std::clamp(lowFrequency, 0.f, 1.f), std::clamp(highFrequency, 0.f, 1.f), milliseconds);
}

}  // namespace ash
