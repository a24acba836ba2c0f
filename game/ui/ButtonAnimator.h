#pragma once
#include "engine/render/ColorGradient.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UIImage.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A colour pulse for a button's image between the first two colours of a gradient (a call to action).
class ButtonAnimator : public VXBehaviour {
    ASH_COMPONENT(ButtonAnimator)

    ash::ColorGradient tweenGradiant;
    float tweenDuration = 0.6f;
    ash::LoopType loopType = ash::LoopType::Yoyo;
    ash::Ease buttonEase = ash::Ease::InOutSine;
    /// Loops of the pulse; -1 repeats endlessly.
    int repeatCount = -1;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, tweenGradiant);
        ASH_FIELD(f, tweenDuration);
        ASH_FIELD(f, loopType);
        ASH_FIELD(f, buttonEase);
        ASH_FIELD(f, repeatCount);
    }

    void ActivateButtonAnimation(ash::UIImage& image);
    /// Stops the pulse where it is and puts the first colour back.
    void KillButtonAnimation(ash::UIImage& image);

private:
    glm::vec4 Key(size_t index) const;
};

}  // namespace Kestrune
