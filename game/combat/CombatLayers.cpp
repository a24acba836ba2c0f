/*
 * Folds layer names into one bit mask: layers 0 and 3 give 1 + 8 = 9, no names give 0.
 */
#include "game/combat/CombatLayers.h"

#include "engine/scene/Layers.h"

namespace Kestrune {

uint32_t MaskOfLayers(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = ash::Layers::NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Kestrune
