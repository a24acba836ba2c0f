/*
 * Fills one resource loader with the types and asset loaders that templates refer to: the engine's
 * physics, audio and rendering come first, then the game's own modules, then the publisher layer.
 */
#include "game/core/GameTypes.h"

#include "engine/audio/AudioAssets.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"
#include "game/ai/AiComponents.h"
#include "game/combat/CombatComponents.h"
#include "game/core/CoreComponents.h"
#include "game/entities/EntityComponents.h"
#include "game/hazards/HazardComponents.h"
#include "game/progression/ProgressionComponents.h"
#include "game/publisher/PublisherComponents.h"
#include "game/ui/UIComponents.h"

namespace Kestrune {

void RegisterGameTypes(ash::Resources& resources) {
    // Bound by reference, so the steps that take `registry` add to this loader's own registry. The
    // steps that take `resources` get the whole loader instead.
    ash::ComponentRegistry& registry = resources.Components();
    ash::RegisterPhysicsTypes(registry);
    ash::RegisterAudioTypes(registry);
    ash::RegisterAudioAssets(resources);
    ash::RegisterRenderTypes(registry);
    ash::RegisterRenderAssets(resources);
    RegisterCoreComponents(registry);
    RegisterEntityTypes(resources);
    RegisterCombatTypes(resources);
    RegisterAiTypes(resources);
    RegisterProgressionTypes(resources);
    RegisterUiTypes(resources);
    RegisterHazardTypes(resources);
    GameUtils::RegisterPublisherComponents(registry);
}

}  // namespace Kestrune
