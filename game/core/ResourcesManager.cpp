/*
 * Turns the stored level numbers into the template to build. OnCreate settles the length of both
 * series and sizes the caches from them; Cached uses those sizes as its modulus, so GetMap needs
 * creation to have run first. GetMap works out an index, Cached fills the matching slot, and
 * _mapLast holds the result until SetMapLast replaces it. The skill lookup stands apart and works
 * from a copy of the stored index.
 */
#include "game/core/ResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/Skill.h"

#include <algorithm>

namespace Kestrune {

void ResourcesManager::OnCreate() {
    AResourcesManager::OnCreate();
    // Resetting an oversized count to 0 must come before the counting below, which only replaces
    // counts of 0 or less.
    for (int* authored : {&numberMaps, &numberBossMaps}) {
        if (*authored <= MAX_SERIES_TEMPLATES) continue;
        ASH_LOG_ERROR("game", "level catalogue: a series of {} templates is more than the {} a series may hold; "
                      "counting the templates found instead", *authored, MAX_SERIES_TEMPLATES);
        *authored = 0;
    }
    if (numberMaps <= 0) numberMaps = CountTemplates(PATH_MAP);
    if (numberBossMaps <= 0) numberBossMaps = CountTemplates(PATH_BOSS_MAP);
    if (numberMaps <= 0 || numberBossMaps <= 0)
        ASH_LOG_ERROR("game", "level catalogue: {} normal and {} boss templates found; levels of an empty series "
                      "cannot be built", numberMaps, numberBossMaps);
    // One start serves both series, so it is tested against the shorter: with 5 normal and 3 boss
    // templates a start of 3 is reported, though only the boss series falls back to 0.
    if (ignoreFirstMapRandom < 0 || ignoreFirstMapRandom >= std::min(numberMaps, numberBossMaps))
        ASH_LOG_ERROR("game", "ignoreFirstMapRandom {} is outside a series ({} normal, {} boss templates); an "
                      "exhausted series that it does not fit chooses among all its templates",
                      ignoreFirstMapRandom, numberMaps, numberBossMaps);
    _maps.assign(size_t(std::max(numberMaps, 0)), nullptr);
    _bossmaps.assign(size_t(std::max(numberBossMaps, 0)), nullptr);
    SetupUnlockSkillIndex();
}

// Stops at the first gap: with Map0, Map1 and Map3 present the count is 2.
int ResourcesManager::CountTemplates(const std::string& folder) const {
    ash::Resources* resources = GetResources();
    if (!resources) return 0;
    int count = 0;
    while (count < MAX_SERIES_TEMPLATES && resources->Exists<ash::Template>(folder + "Map" + std::to_string(count)))
        ++count;
    return count;
}

ResourcesManager::MapTemplate ResourcesManager::GetMap() {
    if (_mapLast) return _mapLast;
    const int n = (DATAMANAGER() != nullptr ? DATAMANAGER()->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    const int b = (DATAMANAGER() != nullptr ? DATAMANAGER()->BossLevel() : 1) - 1;
    // Levels 5, 9 and 13 (n = 4, 8, 12) are boss levels; n >= 2 keeps out level 1, where n is 0.
    const bool boss = n >= 2 && n % BOSS_MAP_INTERVAL == 0;
    if (!boss) {
        // Leaving out the boss levels keeps the normal series free of holes: level 4 at boss level
        // 1 gives 3, and level 6 at boss level 2 gives 5 - 1 = 4.
        int index = n - b;
        if (index >= numberMaps) index = GetRandom().Range(ClampedRandomStart(numberMaps), numberMaps);
        _mapLast = _GetMap(index);
    } else {
        int index = b;
        if (index >= numberBossMaps) index = GetRandom().Range(ClampedRandomStart(numberBossMaps), numberBossMaps);
        _mapLast = _GetBossMap(index);
    }
    if (Game* game = GAME().Get()) game->SetIsBossMap(boss);
    return _mapLast;
}

int ResourcesManager::ClampedRandomStart(int count) const {
    // An authored start at or past the end of a series would leave nothing to choose from (reported once,
    // at creation); the whole series is better than a fixed template.
    return ignoreFirstMapRandom < count && ignoreFirstMapRandom >= 0 ? ignoreFirstMapRandom : 0;
}

ResourcesManager::MapTemplate ResourcesManager::_GetMap(int num) { return Cached(_maps, PATH_MAP, num); }
ResourcesManager::MapTemplate ResourcesManager::_GetBossMap(int num) {
    return Cached(_bossmaps, PATH_BOSS_MAP, num);
}

ResourcesManager::MapTemplate ResourcesManager::Cached(std::vector<MapTemplate>& cache, const std::string& folder,
                                                       int num) {
    if (cache.empty()) return nullptr;
    const int count = int(cache.size());
    // Adding count brings a negative remainder back into range: -1 with 5 templates gives slot 4.
    const int index = ((num % count) + count) % count;
    MapTemplate& slot = cache[size_t(index)];
    if (!slot) slot = Load<ash::Template>(folder + "Map" + std::to_string(index));
    return slot;
}

// The stored index decides whether anything is left to unlock, the copy decides which skill is
// returned. With 3 skills, stored 2 and copy 1 give skill 1; stored 3 gives none whatever the copy
// holds.
ash::Ref<Skill> ResourcesManager::GetSkillToload() const {
    const int stored = DATAMANAGER() != nullptr ? DATAMANAGER()->GetMonsterIndex() : 0;
    if (stored >= int(unlockableSkills.size())) return nullptr;
    if (currentUnlockingIndex < 0 || currentUnlockingIndex >= int(unlockableSkills.size())) return nullptr;
    return unlockableSkills[size_t(currentUnlockingIndex)];
}

void ResourcesManager::SetupUnlockSkillIndex() {
    currentUnlockingIndex = DATAMANAGER() != nullptr ? DATAMANAGER()->GetMonsterIndex() : 0;
}

}  // namespace Kestrune
