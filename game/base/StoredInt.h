#pragma once
// Integers kept in the preference store are input like any file: a hand-edited or damaged store can hold
// any 32-bit value, and counters that advance for years reach the limit. These keep both in bounds.
#include <climits>
#include <string>

namespace ash {
class PrefStore;
}

namespace Kestrune {

/// a + b, held at INT_MIN / INT_MAX instead of overflowing.
int SaturatingAdd(int a, int b);

/// The integer stored under `key` when it lies in [min, max], `fallback` when the key is absent. A value
/// out of range is logged with its key and replaced in the store by `fallback`, which is returned: the
/// game never computes with a value it cannot use, and the report comes once.
int ReadIntInRange(ash::PrefStore& store, const std::string& key, int fallback, int min, int max);

/// Adds `delta` to the integer under `key` (read as ReadIntInRange does), held within [min, max]; stores
/// and returns the result.
int AddToStoredInt(ash::PrefStore& store, const std::string& key, int delta, int fallback, int min, int max);

}  // namespace Kestrune
