#pragma once
#include "engine/scene/Record.h"

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// The authored skins of the player's ghost (resources/Progression/Skins.json): a colour scheme and one
/// small part worn on the head. The first skin is everybody's from the start.
struct SkinCatalogue {
    static constexpr std::string_view kAssetType = "SkinCatalogue";

    /// The parts a skin may wear ("None" for none).
    static constexpr std::array<std::string_view, 7> PARTS{"None", "Hat", "Crown", "Horns", "Halo", "Bow", "Antenna"};

    struct Skin {
        /// Stable id: the store remembers skins by it.
        std::string id;
        std::string name;
        /// Coins it costs; 0 for a free one.
        int32_t price = 0;
        glm::vec4 bodyColor{0.5f, 0.96f, 1.f, 0.93f};
        glm::vec4 eyeColor{0.05f, 0.05f, 0.08f, 1.f};
        std::string part = "None";
        glm::vec4 partColor{1.f};
        /// Among the skins a rewarded video may unlock at random.
        bool videoUnlock = true;
        ASH_RECORD(Skin, id, name, price, bodyColor, eyeColor, part, partColor, videoUnlock)
    };

    std::vector<Skin> skins;
    ASH_RECORD(SkinCatalogue, skins)
};

/// The skins that can be offered, in order; each fault is reported with `file` and the skin's field and the
/// skin left out (no id, an id used twice or with characters a store key cannot hold, a negative price, an
/// unknown part). With nothing left, one plain skin stands in, so the player always wears one.
std::vector<SkinCatalogue::Skin> CheckSkins(const SkinCatalogue& catalogue, std::string_view file);

}  // namespace Kestrune
