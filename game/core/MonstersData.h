#pragma once
#include "game/base/JsonRecords.h"

#include <cstdint>
#include <vector>

namespace Kestrune {

/// The stored progress of every monster, in roster order.
struct MonstersData {
    struct MonsterData {
        int32_t id = 0;
        int32_t level = 0;
        bool isUnlocked = false;
        float xp = 0.f;
        ASH_RECORD(MonsterData, id, level, isUnlocked, xp)
    };

    std::vector<MonsterData> monsters;
    ASH_RECORD(MonstersData, monsters)
};

}  // namespace Kestrune
