/*
 * Makes AIGhost and AIMonster known to the component registry of the given resources; another
 * brain type needs its own call here.
 */
#include "game/ai/AiComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/ai/AIGhost.h"
#include "game/ai/AIMonster.h"

namespace Kestrune {

void RegisterAiTypes(ash::Resources& resources) {
    ash::ComponentRegistry& registry = resources.Components();
    registry.Register<AIGhost>();
    registry.Register<AIMonster>();
}

}  // namespace Kestrune
