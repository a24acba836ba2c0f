#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace ash {

/// A clickable graphic: a press followed by a release over it raises onClick. Tints its target graphic for
/// pressed and disabled states, and can punch its scale on press.
class Button : public Behaviour, public IPointerHandler {
    ASH_COMPONENT(Button)
    bool interactable = true;
    glm::vec4 normalTint{1.f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    /// Scale reached at the press (1 = no punch); eased back within `punchTime` seconds of real time.
    float pressedScale = 0.95f;
    float punchTime = 0.1f;
    /// The graphic tinted; defaults to the first graphic on the same node.
    Ref<Graphic> targetGraphic;

    Event<> onClick;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, interactable);
        ASH_FIELD(f, normalTint);
        ASH_FIELD(f, pressedTint);
        ASH_FIELD(f, disabledTint);
        ASH_FIELD(f, pressedScale);
        ASH_FIELD(f, punchTime);
        ASH_FIELD(f, targetGraphic);
    }

    bool IsPressed() const { return _pressed; }
    /// Raises onClick as a tap would (also for keyboard and gamepad shortcuts). Ignored when not interactable.
    void Click();

    bool Interactable() const override { return interactable && IsActiveAndEnabled(); }
    void OnPointerDown(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position, bool stillOver) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint();
    bool _pressed = false;
    float _punch = 0.f;  // seconds left of the scale punch
    glm::vec3 _baseScale{1.f};
};

}  // namespace ash
