#pragma once
namespace ash {
class Resources;
}

namespace Kestrune {

/// Everything the game's template files may name: the engine facilities' components and asset loaders,
/// the game core's and the publisher layer's components. Call once per resource loader, before the first
/// template is loaded.
void RegisterGameTypes(ash::Resources& resources);

}  // namespace Kestrune
