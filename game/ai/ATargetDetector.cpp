/*
 * Folds the targeted layer names into one bit mask at creation, skipping names that match no
 * layer.
 */
#include "game/ai/ATargetDetector.h"

#include "engine/scene/Layers.h"

namespace Kestrune {

void ATargetDetector::OnCreate() {
    VXBehaviour::OnCreate();
    _mask = 0;
    for (const std::string& name : targetedLayers) {
        const int layer = ash::Layers::NameToLayer(name);
        if (layer >= 0) _mask |= 1u << layer;
    }
}

}  // namespace Kestrune
