/*
 * Reads integers from the preference store under a range check and adds to them in a fixed order:
 * read, saturating add, clamp, write.
 */
#include "game/base/StoredInt.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <algorithm>

namespace Kestrune {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow needs two operands of the same sign, so the sign of `b` tells which limit was
    // passed.
    return b > 0 ? INT_MAX : INT_MIN;
}

int ReadIntInRange(ash::PrefStore& store, const std::string& key, int fallback, int min, int max) {
    // An absent key is not written, and `fallback` is returned without a range check.
    if (!store.HasKey(key)) return fallback;
    const int value = store.GetInt(key, fallback);
    if (value >= min && value <= max) return value;
    ASH_LOG_ERROR("game", "stored '{}' is {}, outside {}..{}; using {} instead", key, value, min, max, fallback);
    store.SetInt(key, fallback);
    return fallback;
}

int AddToStoredInt(ash::PrefStore& store, const std::string& key, int delta, int fallback, int min, int max) {
    // With range 0..100 and delta 10, a stored 95 gives 105, clamped to 100; a stored 500 is first
    // replaced by `fallback`, which then receives the delta.
    const int value = std::clamp(SaturatingAdd(ReadIntInRange(store, key, fallback, min, max), delta), min, max);
    store.SetInt(key, value);
    return value;
}

}  // namespace Kestrune
