#pragma once

namespace ash {
class Resources;
}

namespace Kestrune {

/// Registers the rank, challenge and skin components and their data files.
void RegisterProgressionTypes(ash::Resources& resources);

}  // namespace Kestrune
