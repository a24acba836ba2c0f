#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ash {

/// The project's 32 named layers. Layer 0 is "Default"; the game names the others at start-up.
/// Project configuration, shared by every scene.
class Layers {
public:
    static constexpr int kCount = 32;
    /// Index of the named layer, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// Bit mask of the named layers; unknown names are ignored.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace ash
