/*
 * Joins the authored monsters with the player's saved record for each, matched by id. Creation
 * first drops unusable entries, then loads the records and adds a default one for each entry that
 * has none. Level and unlock changes edit the copy in memory and then hand all of it to the data
 * store. The selected monster is not kept here: it is read from the store and written to it.
 */
#include "game/progression/MonsterManager.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/progression/ChallengeCounters.h"

#include <algorithm>

namespace Kestrune {

void MonsterManager::OnCreate() {
    VXSingleton<MonsterManager>::OnCreate();
    // An instance that is not the accepted singleton stops here and neither cleans the roster nor
    // loads progress.
    if (!IsSingletonInstance()) return;
    // Goes before loading, so no progress record is created for an entry that is about to be
    // dropped.
    DropBrokenEntries();
    LoadData();
}

void MonsterManager::DropBrokenEntries() {
    // An entry the game cannot spawn would fail at the start of a level; it goes now, with one message.
    std::vector<int32_t> seen;
    std::erase_if(_monsters, [&seen](const Monster& entry) {
        if (std::find(seen.begin(), seen.end(), entry.id) != seen.end()) {
            ASH_LOG_ERROR("game", "roster: a second entry has id {}; it is dropped", entry.id);
            return true;
        }
        // The id is noted before the template check, so it counts as taken even if this entry is
        // then dropped for lacking a template.
        seen.push_back(entry.id);
        if (!entry.prefab) {
            ASH_LOG_ERROR("game", "roster: monster {} has no template ('{}'); it is dropped", entry.id,
                          entry.prefab.path);
            return true;
        }
        // A missing evolved form only warns, since the base form is enough to keep the entry.
        if (!entry.evolutionPrefab)
            ASH_LOG_WARN("game", "roster: monster {} has no evolved form ('{}')", entry.id, entry.evolutionPrefab.path);
        return false;
    });
}

const MonsterManager::Monster* MonsterManager::GetMonster(int id) const {
    for (const Monster& entry : _monsters)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The pointer leads into the record list itself, so edits through it change the progress in memory
// but are not stored until SaveData. Loading or replacing the data can invalidate it.
MonstersData::MonsterData* MonsterManager::GetMonsterData(int id) {
    for (MonstersData::MonsterData& record : _data.monsters)
        if (record.id == id) return &record;
    return nullptr;
}

bool MonsterManager::HasKey(int id) const {
    return std::any_of(_data.monsters.begin(), _data.monsters.end(),
                       [id](const MonstersData::MonsterData& r) { return r.id == id; });
}

float MonsterManager::GetMonsterXPRatio(int id) {
    const Monster* entry = GetMonster(id);
    const MonstersData::MonsterData* record = GetMonsterData(id);
    // Ruling out a maximum of 0 or less here keeps the division valid. With 25 of 100 the ratio is
    // 0.25.
    if (!entry || !record || entry->maxXP <= 0.f) return 0.f;
    return record->xp / entry->maxXP;
}

std::shared_ptr<const ash::Sprite> MonsterManager::GetMonsterIcon(int id) {
    const Monster* entry = GetMonster(id);
    if (!entry) return nullptr;
    const MonstersData::MonsterData* record = GetMonsterData(id);
    return record && record->level > 0 ? entry->evolutionIcon.asset : entry->icon.asset;
}

// The old level is needed for the comparison, so the counter comes before the assignment. One call
// counts as one evolution however far the level rises: 0 to 2 adds 1, while an equal or lower
// level adds nothing.
void MonsterManager::SetMonsterLevel(int id, int level) {
    if (MonstersData::MonsterData* record = GetMonsterData(id)) {
        // A raised form is an evolution, whichever screen asked for it; the challenges count them.
        if (level > record->level)
            if (DataManager* store = DATAMANAGER().Get())
                store->AddChallengeAmount(ChallengeCounters::EVOLUTIONS, 1);
        record->level = level;
    }
    SaveData();
}

void MonsterManager::UnlockMonster(int id) {
    if (MonstersData::MonsterData* record = GetMonsterData(id)) {
        record->isUnlocked = true;
        if (DataManager* store = DATAMANAGER().Get()) store->SetPlayerMonsterIndex(id);
    }
    SaveData();
}

bool MonsterManager::IsAvailable(int id) {
    const Monster* entry = GetMonster(id);
    if (!entry) return false;
    // Monsters open from the start need no unlocked record, so this is decided before the record
    // is looked up.
    if (entry->unlockId == -1) return true;
    const MonstersData::MonsterData* record = GetMonsterData(id);
    return record && record->isUnlocked;
}

bool MonsterManager::SelectMonster(int id) {
    DataManager* store = DATAMANAGER().Get();
    if (!store || !IsAvailable(id)) return false;
    store->SetPlayerMonsterIndex(id);
    return true;
}

int MonsterManager::SelectedId() const {
    const DataManager* store = DATAMANAGER().Get();
    // Without a data store the answer falls back to id 1.
    return store ? store->PlayerMonsterIndex() : 1;
}

void MonsterManager::SaveData() {
    if (DataManager* store = DATAMANAGER().Get()) store->SetMonstersData(_data);
}

void MonsterManager::LoadData() {
    const DataManager* store = DATAMANAGER().Get();
    // The type is written with its namespace because the method of the same name hides it inside
    // this class.
    _data = store ? store->MonstersData() : Kestrune::MonstersData{};
    // Gives monsters new to the roster a fresh record, in memory until the next save. Saved
    // records whose id is no longer in the roster are kept.
    for (const Monster& entry : _monsters)
        if (!HasKey(entry.id)) {
            MonstersData::MonsterData record;
            record.id = entry.id;
            _data.monsters.push_back(record);
        }
}

}  // namespace Kestrune
