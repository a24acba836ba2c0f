/*
 * Makes the core component types and the names of the game's states known to the registry passed
 * in, through one function that keeps no state of its own.
 */
#include "game/core/CoreComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/core/AMenu.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/KillZone.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/core/Skill.h"

namespace Kestrune {

void RegisterCoreComponents(ash::ComponentRegistry& registry) {
    registry.Register<Game>();
    registry.Register<Map>();
    registry.Register<KillZone>();
    registry.Register<DataManager>();
    registry.Register<ResourcesManager>();
    registry.Register<Skill>();
    registry.Register<Player>();
    registry.Register<Cam>();
    registry.Register<SimpleMenu>();
    using S = Game::States;
    // Names and enumerators are paired by hand here, so a state added to Game::States needs its
    // own entry in this list.
    registry.RegisterEnum<S>(
        {{"None", S::None}, {"Home", S::Home}, {"Playing", S::Playing}, {"Lose", S::Lose}, {"Win", S::Win}});
}

}  // namespace Kestrune
