#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

namespace Kestrune {

/// The tutorial hand: follows the pointer (plus `offset`), pulses, plays its click animation on a press,
/// and shows on the first level only unless `alwaysShow`.
class Finger : public VXBehaviour {
    ASH_COMPONENT(Finger)

    static constexpr float PULSE = 0.15f;
    static constexpr float PULSE_TIME = 0.75f;

    bool animateFinger = true;
    bool animateClick = true;
    bool alwaysShow = false;
    bool firstLvlOnly = true;
    ash::Ref<ash::RectTransform> finger;
    glm::vec3 offset{0.f};
    ash::Ref<ash::Animator> clickAnimator;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, animateFinger);
        ASH_FIELD(f, animateClick);
        ASH_FIELD(f, alwaysShow);
        ASH_FIELD(f, firstLvlOnly);
        ASH_FIELD(f, finger);
        ASH_FIELD(f, offset);
        ASH_FIELD(f, clickAnimator);
    }

    void AnimateFinger();
    void FingerStartConfig();
    void DesActivateFinger();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool _wasDown = false;
};

}  // namespace Kestrune
