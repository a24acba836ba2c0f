#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec2.hpp>

namespace Kestrune {

/// The banner that warns of a boss when a boss level starts: its two stripes slide back and forth along
/// their own right axis, in opposite directions, and the banner puts itself away after a moment.
class WarningBoss : public VXBehaviour {
    ASH_COMPONENT(WarningBoss)

    static constexpr float SLIDE_TIME = 1.f;
    static constexpr float SHOW_TIME = 1.5f;

    ash::Ref<ash::RectTransform> warningUp;
    ash::Ref<ash::RectTransform> warningDown;
    /// How far a stripe slides from its place, in canvas units.
    float slideDistance = 60.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, warningUp);
        ASH_FIELD(f, warningDown);
        ASH_FIELD(f, slideDistance);
    }

    /// Puts the banner away.
    void StopWarning();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Slide(ash::RectTransform& stripe, glm::vec2& home, float sign);

    glm::vec2 _upHome{0.f};
    glm::vec2 _downHome{0.f};
    bool _sliding = false;
};

}  // namespace Kestrune
