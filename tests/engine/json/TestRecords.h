#pragma once
// Records shaped like the game's save data, shared by the JSON tests.
#include "engine/scene/Record.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ash::json::test {

enum class Element : int32_t { Fire = 1, Water = 2, Stone = 7 };

struct MonsterData {
    int32_t id = 0;
    int32_t level = 0;
    bool isUnlocked = false;
    float xp = 0;
    bool operator==(const MonsterData&) const = default;
    ASH_RECORD(MonsterData, id, level, isUnlocked, xp)
};

struct MonstersData {
    std::vector<MonsterData> monsters;
    bool operator==(const MonstersData&) const = default;
    ASH_RECORD(MonstersData, monsters)
};

// Members are listed out of alphabetical order on purpose: the text must follow the declaration.
struct Profile {
    std::string name = "Player";
    int64_t coins = 0;
    double playTime = 0;
    Element element = Element::Fire;
    std::optional<int32_t> bestLevel;
    std::map<std::string, int32_t> challenges;
    std::vector<std::string> tags = {"new"};
    MonstersData roster;
    std::vector<std::vector<int32_t>> grid;
    uint8_t volume = 100;
    bool operator==(const Profile&) const = default;
    ASH_RECORD(Profile, name, coins, playTime, element, bestLevel, challenges, tags, roster, grid, volume)
};

}  // namespace ash::json::test
