#pragma once
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>
#include <string>

namespace Kestrune {

/// A small advantage the player takes into the next levels. `persistence` counts the finished levels it
/// stays active for: 0 inactive, -1 active for good. Active bonuses are switched on at every level start.
class Bonus : public VXBehaviour {
    ASH_ABSTRACT_COMPONENT(Bonus)

    /// The bonus's name: its label on the offer panel and part of its store key.
    std::string key;
    ash::Asset<ash::Sprite> sprite;
    int32_t cost = 0;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, key);
        ASH_FIELD(f, sprite);
        ASH_FIELD(f, cost);
    }

    int32_t persistence() const { return _persistence; }
    void SetPersistence(int32_t value) { _persistence = value; }
    bool IsActive() const { return _persistence != 0; }

    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

private:
    int32_t _persistence = 0;
};

}  // namespace Kestrune
