#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <string>
#include <vector>

namespace Kestrune {

/// Carried by a level: the keys of the bonuses that are neither offered nor switched on there.
class ExcludeBonus : public VXBehaviour {
    ASH_COMPONENT(ExcludeBonus)

    std::vector<std::string> bonuses;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bonuses);
    }
};

}  // namespace Kestrune
