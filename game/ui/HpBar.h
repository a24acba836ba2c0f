#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIImage.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A floating health bar with a two-speed fill: the front fill (`directFill`) moves to the new health at
/// once, the back fill (`followFill`) holds a moment and then catches up, so a hit reads as a chunk that
/// falls away. Turns about the vertical axis to face the camera. Used by the boss and by every monster.
class HpBar : public VXBehaviour {
    ASH_COMPONENT(HpBar)

    static constexpr float DIRECT_TIME = 0.1f;
    static constexpr float FOLLOW_DELAY = 0.25f;
    static constexpr float FOLLOW_TIME = 0.15f;

    ash::Ref<ash::UIImage> directFill;
    ash::Ref<ash::UIImage> followFill;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, directFill);
        ASH_FIELD(f, followFill);
    }

    /// Shows `newHealth` out of `baseHealth` (held between empty and full; a base of 0 or less shows empty).
    /// A move still running is finished first, so each call starts from where the last one was heading.
    void UpdateBar(float baseHealth, float newHealth);

    /// The fill fraction the bar is heading for.
    static float Fraction(float baseHealth, float newHealth);

protected:
    void OnUpdate() override;
    void OnDestroyNotQuitting() override;

private:
    void FollowTo(float value);
};

}  // namespace Kestrune
