#pragma once

namespace ash {
class ComponentRegistry;
}

namespace Kestrune {

/// Registers the game core's component types (and the state names) for template files.
void RegisterCoreComponents(ash::ComponentRegistry& registry);

}  // namespace Kestrune
