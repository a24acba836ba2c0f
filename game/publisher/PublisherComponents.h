#pragma once

namespace ash {
class ComponentRegistry;
}

namespace Kestrune::GameUtils {

/// Registers the publisher layer's component types for template files.
void RegisterPublisherComponents(ash::ComponentRegistry& registry);

}  // namespace Kestrune::GameUtils
