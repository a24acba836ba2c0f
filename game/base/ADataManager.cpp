/*
 * Turns each key text into its stored key and passes the call on to the platform's preference
 * store. Booleans travel through the integer accessors, and bounded integers through the shared
 * stored-integer helpers. No value is held here, so managers with the same prefix and version
 * address the same records.
 */
#include "game/base/ADataManager.h"

#include "engine/core/Log.h"
#include "game/base/GamePlatform.h"
#include "game/base/StoredInt.h"

namespace Kestrune {

// Going from version 1 to 2 turns "LEVEL1" into "LEVEL2": reads no longer find the old record,
// which stays in the store.
std::string ADataManager::GetKey(std::string_view key) const {
    return _prefix + std::string(key) + std::to_string(_version);
}

bool ADataManager::HasKey(std::string_view key) const { return Platform().Prefs().HasKey(GetKey(key)); }
void ADataManager::DeleteKey(std::string_view key) { Platform().Prefs().DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) Platform().Prefs().DeleteAll();
}

void ADataManager::ForceSave() { Platform().Prefs().Save(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) const {
    return Platform().Prefs().GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(std::string_view key, int value) { Platform().Prefs().SetInt(GetKey(key), value); }

// Const although an out-of-range value gets rewritten: the store belongs to the platform, not to
// this object.
int ADataManager::GetIntInRange(std::string_view key, int defaultValue, int min, int max) const {
    return ReadIntInRange(Platform().Prefs(), GetKey(key), defaultValue, min, max);
}

int ADataManager::AddInt(std::string_view key, int delta, int defaultValue, int min, int max) {
    return AddToStoredInt(Platform().Prefs(), GetKey(key), delta, defaultValue, min, max);
}

// The default goes in as 1 or 0, so the comparison hands it back unchanged; a stored 2 reads as
// false.
bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
    return Platform().Prefs().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(std::string_view key, float value) {
    Platform().Prefs().SetFloat(GetKey(key), value);
}

std::string ADataManager::GetString(std::string_view key, std::string_view value) const {
    return Platform().Prefs().GetString(GetKey(key), value);
}
void ADataManager::SetString(std::string_view key, std::string_view value) {
    Platform().Prefs().SetString(GetKey(key), value);
}

// GetObject calls this before it overwrites the record, and logs the full stored key so the entry
// can be found.
void ADataManager::ReportBadRecord(std::string_view key, const ash::json::Result& result) const {
    ASH_LOG_ERROR("data", "stored record '{}' is damaged ({}); using defaults for what could not be read",
                  GetKey(key), result.Message());
}

}  // namespace Kestrune
