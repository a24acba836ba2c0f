#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Pointer.h"

#include <glm/vec2.hpp>

namespace ash {

class Node;

enum class JoystickMode { Fixed, Floating };

/// An on-screen stick. Pressing inside its rectangle grabs it (a floating stick first moves its background
/// under the finger); dragging gives two axes from -1 to 1 within `handleRange` canvas units of the centre.
/// Inside the dead zone (a fraction of the range) both axes read 0; releasing recentres.
class Joystick : public Component, public IPointerHandler {
    ASH_COMPONENT(Joystick)
    JoystickMode mode = JoystickMode::Floating;
    float handleRange = 150.f;
    float deadZone = 0.1f;
    /// The ring and the knob; both optional (the maths works without them).
    Ref<Node> background;
    Ref<Node> handle;
    bool hideWhenIdle = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, mode);
        ASH_FIELD(f, handleRange);
        ASH_FIELD(f, deadZone);
        ASH_FIELD(f, background);
        ASH_FIELD(f, handle);
        ASH_FIELD(f, hideWhenIdle);
    }

    float Horizontal() const { return _value.x; }
    float Vertical() const { return _value.y; }
    glm::vec2 Direction() const { return _value; }
    bool IsHeld() const { return _held; }

    /// Axes for a finger at `offset` canvas units from the centre (pure maths, used by the handlers).
    glm::vec2 AxesFor(glm::vec2 offset) const;

    void OnPointerDown(glm::vec2 position) override;
    void OnPointerDrag(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position, bool stillOver) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void Release();
    glm::vec2 _centre{0.f};
    glm::vec2 _value{0.f};
    bool _held = false;
};

}  // namespace ash
