/*
 * Turns a finger's position into two stick axes and moves the knob to match. A press fixes the
 * centre for the whole drag, then runs the drag code, which sets value and knob from the offset;
 * release and disable both reset them.
 */
#include "engine/ui/Joystick.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace ash {
namespace {

// The background's centre in canvas units: its laid-out rectangle, else the stick's own.
glm::vec2 centreOf(const Ref<Node>& background, const Node& self) {
    const Node* n = background ? background.Get() : &self;
    if (auto* rt = n->GetComponent<RectTransform>()) return rt->WorldRect().Center();
    return glm::vec2(0.f);
}

void placeKnob(const Ref<Node>& handle, glm::vec2 offset) {
    if (auto* rt = handle ? handle->GetComponent<RectTransform>() : nullptr) rt->anchoredPosition = offset;
}

}  // namespace

void Joystick::OnCreate() {
    if (hideWhenIdle && background) background->SetActive(false);
}

glm::vec2 Joystick::AxesFor(glm::vec2 offset) const {
    if (handleRange <= 0.f) return glm::vec2(0.f);
    glm::vec2 v = offset / handleRange;
    const float length = glm::length(v);
    // With range 150 and dead zone 0.1, an offset of (12, 0) has length 0.08 and reads 0, while
    // (180, 240) has length 2 and is scaled back to (0.6, 0.8).
    if (length < deadZone) return glm::vec2(0.f);
    if (length > 1.f) v /= length;
    return v;
}

void Joystick::OnPointerDown(glm::vec2 position) {
    _held = true;
    if (mode == JoystickMode::Floating) {
        if (background) {
            background->SetActive(true);
            if (auto* rt = background->GetComponent<RectTransform>()) {
                // Move the ring so its centre lands under the finger.
                const Rect r = rt->WorldRect();
                rt->anchoredPosition += position - r.Center();
                // The stored rectangle is shifted too, since the new anchoredPosition only reaches
                // it at the next layout pass.
                rt->SetWorldRect(Rect{r.min + (position - r.Center()), r.size});
            }
        }
        _centre = position;
    } else {
        _centre = centreOf(background, GetNode());
    }
    // A press off centre gives a value at once, without waiting for a move.
    OnPointerDrag(position);
}

void Joystick::OnPointerDrag(glm::vec2 position) {
    if (!_held) return;
    _value = AxesFor(position - _centre);
    glm::vec2 knob = position - _centre;
    const float length = glm::length(knob);
    if (length > handleRange && length > 0.f) knob *= handleRange / length;
    placeKnob(handle, knob);
}

void Joystick::OnPointerUp(glm::vec2, bool) { Release(); }

// Without this, disabling during a hold would leave the last direction in place.
void Joystick::OnDisable() { Release(); }

void Joystick::Release() {
    _held = false;
    _value = glm::vec2(0.f);
    placeKnob(handle, glm::vec2(0.f));
    if (hideWhenIdle && background) background->SetActive(false);
}

}  // namespace ash
