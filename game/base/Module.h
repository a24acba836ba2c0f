#pragma once
#include "game/base/VXBehaviour.h"

#include <string>

namespace Kestrune {

/// A component with direct access to its session's preference store: keys are used exactly as passed, with
/// no prefix and no version suffix (unlike the stores built on ADataManager, whose keys end in their version).
class Module : public VXBehaviour {
public:
    /// `def` when the key is absent (or holds another kind of value).
    int GetInt(const std::string& name, int def = 0) const;
    void SetInt(const std::string& name, int value);
    /// The stored integer when it lies in [min, max]; otherwise `def` (an out-of-range value is reported and
    /// replaced in the store).
    int GetIntInRange(const std::string& name, int def, int min, int max) const;
    /// Adds `delta`, held within [min, max] (never overflowing); returns the stored result.
    int AddInt(const std::string& name, int delta, int def, int min, int max);
    float GetFloat(const std::string& name, float def = 0.f) const;
    void SetFloat(const std::string& name, float value);
    std::string GetString(const std::string& name, const std::string& def = "") const;
    void SetString(const std::string& name, const std::string& value);
};

}  // namespace Kestrune
