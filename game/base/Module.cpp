/*
 * Forwards typed reads and writes to the session's preference store, reached through Platform() on
 * each call, so they assert when the component is outside a scene or no store was wired. The
 * ranged integer calls go through the StoredInt helpers, which add the bounds checks.
 */
#include "game/base/Module.h"

#include "game/base/StoredInt.h"

namespace Kestrune {

int Module::GetInt(const std::string& name, int def) const { return Platform().Prefs().GetInt(name, def); }
void Module::SetInt(const std::string& name, int value) { Platform().Prefs().SetInt(name, value); }
// Const covers the component only: a stored value outside the range is overwritten with `def`.
int Module::GetIntInRange(const std::string& name, int def, int min, int max) const {
    return ReadIntInRange(Platform().Prefs(), name, def, min, max);
}
int Module::AddInt(const std::string& name, int delta, int def, int min, int max) {
    return AddToStoredInt(Platform().Prefs(), name, delta, def, min, max);
}
float Module::GetFloat(const std::string& name, float def) const { return Platform().Prefs().GetFloat(name, def); }
void Module::SetFloat(const std::string& name, float value) { Platform().Prefs().SetFloat(name, value); }

std::string Module::GetString(const std::string& name, const std::string& def) const {
    return Platform().Prefs().GetString(name, def);
}

void Module::SetString(const std::string& name, const std::string& value) {
    Platform().Prefs().SetString(name, value);
}

}  // namespace Kestrune
