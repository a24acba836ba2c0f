#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/base/VXBehaviour.h"
#include "game/progression/Challenge.h"

namespace Kestrune {

/// The fade-in of one achievement row: transparent when shown, faded in after its delay (game time), then
/// its bar fills. Rows get their delays from the screen, 0.2 s apart.
class FadeItem : public VXBehaviour {
    ASH_COMPONENT(FadeItem)

    float startAnimationAfter = 0.3f;
    float animationDuration = 0.3f;
    ash::Ref<ash::CanvasGroup> canvasGroup;
    ash::Ref<Challenge> challenge;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, startAnimationAfter);
        ASH_FIELD(f, animationDuration);
        ASH_FIELD(f, canvasGroup);
        ASH_FIELD(f, challenge);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void StopFade();

    // The delay is read while waiting, so a screen that sets it right after showing the row is obeyed.
    float _waited = 0.f;
    bool _fading = false;
};

}  // namespace Kestrune
