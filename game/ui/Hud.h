#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The in-play panel of the possessed monster: it rolls in from its parked anchor when a monster is taken
/// and rolls out when it is left, and offers the evolve button when the monster has an evolved form.
class Hud : public VXBehaviour {
    ASH_COMPONENT(Hud)

    /// Turns of one leg of the roll: 9 steps of -45 degrees.
    static constexpr int ROLL_STEPS = 9;
    static constexpr float ROLL_STEP_DEGREES = -45.f;

    ash::Ref<ash::Node> holderR;
    ash::Ref<ash::Node> holderL;
    ash::Ref<ash::Button> evolveButton;
    /// Seconds of one leg of the slide.
    float duration = 0.25f;
    ash::Ref<ash::Node> hidePoint;
    ash::Ref<ash::Node> midPointR;
    ash::Ref<ash::Node> endPointR;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, holderR);
        ASH_FIELD(f, holderL);
        ASH_FIELD(f, evolveButton);
        ASH_FIELD(f, duration);
        ASH_FIELD(f, hidePoint);
        ASH_FIELD(f, midPointR);
        ASH_FIELD(f, endPointR);
    }

    void ShowHUD();
    void HideHUD();
    /// Parks the panel at its hide anchor with no rotation.
    void ResetHUD();
    /// Ends the running slide and roll at once.
    void SoftResetHUD();
    void ShowEvolution(bool show);

protected:
    void OnCreate() override;

private:
    void Roll(float legs);

    int _generation = 0;
};

}  // namespace Kestrune
