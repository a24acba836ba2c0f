/*
 * Typed accessors over the preference store that the base class reaches: each one fixes the key,
 * the default and, for most integers, the accepted range. Nothing is cached here, so a getter
 * called after a setter goes back to the store. Setters write the value as given; the range is
 * applied when an integer is read or advanced.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <climits>

namespace Kestrune {

// The arguments after the key are the default, the smallest and the largest accepted value, so a
// stored 0 or -4 reads as level 1.
int DataManager::GetLevel() const { return GetIntInRange(LEVEL, DEFAULT_LEVEL, DEFAULT_LEVEL, INT_MAX); }

int DataManager::NextLevel() { return AddInt(LEVEL, 1, DEFAULT_LEVEL, DEFAULT_LEVEL, INT_MAX); }

int DataManager::PrevLevel() {
    // At level 1 this gives max(1, 0) = 1, so stepping back from the first level stays there.
    const int level = std::max(DEFAULT_LEVEL, GetLevel() - 1);
    SetInt(LEVEL, level);
    return level;
}

int DataManager::BossLevel() const { return GetIntInRange(BOSSLEVEL, 1, 1, INT_MAX); }
int DataManager::NextBossLevel() { return AddInt(BOSSLEVEL, 1, 1, 1, INT_MAX); }
void DataManager::SetBossLevel(int value) { SetInt(BOSSLEVEL, value); }

int DataManager::PlayerMonsterIndex() const { return GetIntInRange(PLAYERMONSTERINDEX, 1, 0, INT_MAX); }
void DataManager::SetPlayerMonsterIndex(int value) { SetInt(PLAYERMONSTERINDEX, value); }

// The type needs its namespace here because, inside the class, the plain name means this method.
Kestrune::MonstersData DataManager::MonstersData() const {
    return GetObject<Kestrune::MonstersData>(MONSTERSDATA, "{}");
}
void DataManager::SetMonstersData(const Kestrune::MonstersData& value) { SetObject(MONSTERSDATA, value); }

float DataManager::GetMonsterUnlock() const { return GetFloat(MONSTERUNLOCK, 0.f); }
// A separate read and write with no upper limit: 0.9 plus 0.25 is stored as 1.15, and the value
// only returns to zero through ResetMonsterUnlock.
void DataManager::AddMonsterUnlock(float delta) { SetFloat(MONSTERUNLOCK, GetMonsterUnlock() + delta); }
void DataManager::ResetMonsterUnlock() { SetFloat(MONSTERUNLOCK, 0.f); }
int DataManager::GetMonsterIndex() const { return GetIntInRange(MONSTERINDEX, 0, 0, INT_MAX); }
void DataManager::SetMonsterIndex(int value) { SetInt(MONSTERINDEX, value); }

int DataManager::GetRankExp() const { return GetIntInRange(RANKEXP, 0, 0, INT_MAX); }
void DataManager::SetRankExp(int value) { SetInt(RANKEXP, value); }
void DataManager::AddRankExp(int exp) { AddInt(RANKEXP, exp, 0, 0, INT_MAX); }
int DataManager::GetRank() const { return GetIntInRange(RANK, 0, 0, INT_MAX); }
void DataManager::SetRank(int value) { SetInt(RANK, value); }

float DataManager::GetCamZoom() const { return GetFloat(CAM_SAVED_ZOOM, DEFAULT_CAM_ZOOM); }
void DataManager::SetCamZoom(float zoom) { SetFloat(CAM_SAVED_ZOOM, zoom); }

std::string DataManager::GetPseudo() const { return GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(const std::string& value) { SetString(PSEUDO, value); }

// -1 is both the default and the lowest accepted value, which keeps "nothing stored" distinct from
// character 0.
int DataManager::GetNumCharacter() const { return GetIntInRange(NUMCHARACTER, -1, -1, INT_MAX); }
void DataManager::SetNumCharacter(int value) { SetInt(NUMCHARACTER, value); }

// Each character has its own entry, the number being appended to the shared key: 3 gives
// "NUMCHARACTER3" before the base class adds its suffix.
void DataManager::UnlockNumCharacter(int num) { SetInt(NUMCHARACTER + std::to_string(num), 1); }

bool DataManager::IsUnlockNumCharacter(int num) {
    // Written before the read below, so asking about character 0 answers true even on an empty
    // store. This write is also why the method is not const.
    UnlockNumCharacter(0);
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

int DataManager::LevelCountToUnlockMonster() const { return GetIntInRange(LEVELCOUNTTOUNLOCKMONSTER, 0, 0, INT_MAX); }
void DataManager::SetLevelCountToUnlockMonster(int value) { SetInt(LEVELCOUNTTOUNLOCKMONSTER, value); }

int DataManager::GetChallenge(const std::string& challenge) const { return GetIntInRange(challenge, 0, 0, INT_MAX); }
void DataManager::SetChallenge(const std::string& challenge, int value) { SetInt(challenge, value); }
void DataManager::AddChallengeAmount(const std::string& challenge, int amount) {
    AddInt(challenge, amount, 0, 0, INT_MAX);
}

// Shares its keys with the challenge counters, so a reward needs a name no challenge uses. A
// stored 5 is outside 0 to 1 and reads as 0.
int DataManager::GetBoolClaimed(const std::string& name) const { return GetIntInRange(name, 0, 0, 1); }
void DataManager::SetBoolClaimed(const std::string& name) { SetInt(name, 1); }

}  // namespace Kestrune
