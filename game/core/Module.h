#pragma once
#include "game/core/VXBehaviour.h"

#include <string>

namespace Kestrune {

/// A component with direct access to the device preference store: keys are used exactly as passed, with no
/// prefix and no version suffix (unlike the stores built on ADataManager, whose keys end in their version).
class Module : public VXBehaviour {
public:
    /// `def` when the key is absent (or holds another kind of value).
    static int GetInt(const std::string& name, int def = 0);
    static void SetInt(const std::string& name, int value);
    static float GetFloat(const std::string& name, float def = 0.f);
    static void SetFloat(const std::string& name, float value);
    static std::string GetString(const std::string& name, const std::string& def = "");
    static void SetString(const std::string& name, const std::string& value);
};

}  // namespace Kestrune
