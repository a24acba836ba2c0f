/*
 * Keeps one table of layer names, built on first use, and turns names into indices and bit masks.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace ash {
namespace {

std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        return a;
    }();
    return n;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[size_t(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[size_t(layer)] = std::move(name);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (auto name : layerNames) {
        const int layer = NameToLayer(name);
        // Layers 0 and 3 give 1 | 8 = 9; a name given twice sets the same bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace ash
