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
    float GetFloat(const std::string& name, float def = 0.f) const;
    void SetFloat(const std::string& name, float value);
    std::string GetString(const std::string& name, const std::string& def = "") const;
    void SetString(const std::string& name, const std::string& value);
};

}  // namespace Kestrune
