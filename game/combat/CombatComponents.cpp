/*
 * Makes the combat layer's component types, the ability slot states and the ability assets known
 * to the engine's resources, so that data can refer to them by name. It holds no state of its own:
 * everything goes into the registry of the resources object passed in.
 */
#include "game/combat/CombatComponents.h"

#include "engine/render/LineRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/combat/AbilityCatalogue.h"
#include "game/combat/AbilityHolder.h"
#include "game/combat/Beam.h"
#include "game/combat/Boss.h"
#include "game/combat/BeamDamageTrigger.h"
#include "game/combat/DamageTrigger.h"
#include "game/combat/ExplosiveBox.h"
#include "game/combat/GameController.h"
#include "game/combat/StalemateWatch.h"
#include "game/combat/ProjectileDamageHandler.h"
#include "game/combat/ProjectileFlight.h"
#include "game/combat/TimedDestroy.h"

namespace Kestrune {

void RegisterCombatTypes(ash::Resources& resources) {
    ash::ComponentRegistry& registry = resources.Components();
    // A component type added to this layer needs its own line here before templates can name it.
    registry.Register<AbilityHolder>();
    registry.Register<ProjectileFlight>();
    registry.Register<ProjectileDamageHandler>();
    registry.Register<Beam>();
    registry.Register<BeamDamageTrigger>();
    registry.Register<DamageTrigger>();
    registry.Register<ExplosiveBox>();
    registry.Register<TimedDestroy>();
    registry.Register<Boss>();
    registry.Register<StalemateWatch>();
    registry.Register<GameController>();
    using S = AbilityHolder::AbilityState;
    // These strings are the spellings data uses for a slot's state, so renaming one breaks data
    // that already holds it.
    registry.RegisterEnum<S>({{"InCooldown", S::InCooldown}, {"Active", S::Active}, {"Ready", S::Ready}});
    RegisterAbilityAssets(resources);
}

}  // namespace Kestrune
