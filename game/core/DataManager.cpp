#include "game/core/DataManager.h"

#include <algorithm>

namespace Kestrune {

int DataManager::GetLevel() const { return GetInt(LEVEL, DEFAULT_LEVEL); }

int DataManager::NextLevel() {
    const int level = GetLevel() + 1;
    SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    const int level = std::max(DEFAULT_LEVEL, GetLevel() - 1);
    SetInt(LEVEL, level);
    return level;
}

int DataManager::BossLevel() const { return GetInt(BOSSLEVEL, 1); }
void DataManager::SetBossLevel(int value) { SetInt(BOSSLEVEL, value); }

int DataManager::PlayerMonsterIndex() const { return GetInt(PLAYERMONSTERINDEX, 1); }
void DataManager::SetPlayerMonsterIndex(int value) { SetInt(PLAYERMONSTERINDEX, value); }

Kestrune::MonstersData DataManager::MonstersData() const {
    return GetObject<Kestrune::MonstersData>(MONSTERSDATA, "{}");
}
void DataManager::SetMonstersData(const Kestrune::MonstersData& value) { SetObject(MONSTERSDATA, value); }

float DataManager::GetMonsterUnlock() const { return GetFloat(MONSTERUNLOCK, 0.f); }
void DataManager::AddMonsterUnlock(float delta) { SetFloat(MONSTERUNLOCK, GetMonsterUnlock() + delta); }
void DataManager::ResetMonsterUnlock() { SetFloat(MONSTERUNLOCK, 0.f); }
int DataManager::GetMonsterIndex() const { return GetInt(MONSTERINDEX, 0); }
void DataManager::SetMonsterIndex(int value) { SetInt(MONSTERINDEX, value); }

int DataManager::GetRankExp() const { return GetInt(RANKEXP, 0); }
void DataManager::SetRankExp(int value) { SetInt(RANKEXP, value); }
void DataManager::AddRankExp(int exp) { SetRankExp(GetRankExp() + exp); }
int DataManager::GetRank() const { return GetInt(RANK, 0); }
void DataManager::SetRank(int value) { SetInt(RANK, value); }

float DataManager::GetCamZoom() const { return GetFloat(CAM_SAVED_ZOOM, DEFAULT_CAM_ZOOM); }
void DataManager::SetCamZoom(float zoom) { SetFloat(CAM_SAVED_ZOOM, zoom); }

std::string DataManager::GetPseudo() const { return GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(const std::string& value) { SetString(PSEUDO, value); }

int DataManager::GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int value) { SetInt(NUMCHARACTER, value); }

void DataManager::UnlockNumCharacter(int num) { SetInt(NUMCHARACTER + std::to_string(num), 1); }

bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

int DataManager::LevelCountToUnlockMonster() const { return GetInt(LEVELCOUNTTOUNLOCKMONSTER, 0); }
void DataManager::SetLevelCountToUnlockMonster(int value) { SetInt(LEVELCOUNTTOUNLOCKMONSTER, value); }

int DataManager::GetChallenge(const std::string& challenge) const { return GetInt(challenge, 0); }
void DataManager::SetChallenge(const std::string& challenge, int value) { SetInt(challenge, value); }
void DataManager::AddChallengeAmount(const std::string& challenge, int amount) {
    SetChallenge(challenge, GetChallenge(challenge) + amount);
}

int DataManager::GetBoolClaimed(const std::string& name) const { return GetInt(name, 0); }
void DataManager::SetBoolClaimed(const std::string& name) { SetInt(name, 1); }

}  // namespace Kestrune
