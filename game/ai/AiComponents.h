#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Registers the rivals' brains with the loader, so templates can name them.
void RegisterAiTypes(ash::Resources& resources);

}  // namespace Kestrune
