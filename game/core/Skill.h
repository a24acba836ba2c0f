#pragma once
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/base/VXBehaviour.h"

#include <string>

namespace Kestrune {

/// An authored description of one unlockable skill, read by the win screen.
class Skill : public VXBehaviour {
    ASH_COMPONENT(Skill)

    ash::Asset<ash::Sprite> sprite;
    std::string label;
    /// Fraction of the unlock gauge gained per level won.
    float addAmout = 0.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, sprite);
        ASH_FIELD(f, label);
        ASH_FIELD(f, addAmout);
    }
};

}  // namespace Kestrune
