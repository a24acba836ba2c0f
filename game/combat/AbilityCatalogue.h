#pragma once
#include <string_view>
#include <vector>

namespace ash {
class Resources;
}

namespace Kestrune {

/// The ability kinds a file may name in its "kind" field.
const std::vector<std::string_view>& AbilityKinds();

/// Lets templates name ability assets (`Asset<AnAbilitySO>` fields): the file's "kind" picks the concrete
/// ability, whose fields are then read and checked. A file with an unknown or missing kind, a value of the
/// wrong type or an authoring mistake (a negative cooldown, a missing template) is reported with the file
/// and the field, and the ability is left out (the slot stays empty), never half loaded.
void RegisterAbilityAssets(ash::Resources& resources);

}  // namespace Kestrune
