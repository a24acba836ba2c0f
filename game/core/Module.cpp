/*
 * Forwards typed reads and writes to the preference store. Each call asks GamePlatform for the
 * store again and keeps nothing here, so no instance is needed, and modules that use the same key
 * share one value.
 */
#include "game/core/Module.h"

#include "game/core/GamePlatform.h"

namespace Kestrune {

int Module::GetInt(const std::string& name, int def) { return GamePlatform::Prefs().GetInt(name, def); }
void Module::SetInt(const std::string& name, int value) { GamePlatform::Prefs().SetInt(name, value); }
float Module::GetFloat(const std::string& name, float def) { return GamePlatform::Prefs().GetFloat(name, def); }
void Module::SetFloat(const std::string& name, float value) { GamePlatform::Prefs().SetFloat(name, value); }

std::string Module::GetString(const std::string& name, const std::string& def) {
    return GamePlatform::Prefs().GetString(name, def);
}

void Module::SetString(const std::string& name, const std::string& value) {
    GamePlatform::Prefs().SetString(name, value);
}

}  // namespace Kestrune
