#pragma once
#include "engine/resources/Template.h"
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// The bonuses the offer panel can give: an authored data file ("Progression/Bonuses").
struct BonusTable {
    static constexpr std::string_view kAssetType = "Bonuses";
    /// Longest key: it is a label on the panel and part of a store key.
    static constexpr size_t MAX_KEY_LENGTH = 32;

    struct Entry {
        /// Label and store key: capitals, digits, spaces, "_" and "-".
        std::string key;
        /// "Monster" (an extra monster at the level's bonus spawn point), "Bear" or "Hotdog" (log only).
        std::string kind;
        ash::Asset<ash::Sprite> sprite;
        int32_t cost = 0;
        /// The extra monster of a "Monster" bonus.
        ash::Asset<ash::Template> monsterPrefab;
        ASH_RECORD(Entry, key, kind, sprite, cost, monsterPrefab)
    };

    std::vector<Entry> bonuses;
    ASH_RECORD(BonusTable, bonuses)

    /// Drops the entries that cannot work and returns one message per fault, each naming `file` and the
    /// field ("Progression/Bonuses.json: bonuses[2].kind: ...").
    std::vector<std::string> Validate(std::string_view file);
};

}  // namespace Kestrune
