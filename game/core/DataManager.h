#pragma once
#include "game/base/ADataManager.h"
#include "game/core/MonstersData.h"

#include <string>

namespace Kestrune {

/// The game's persistent store: progress, the selected monster, skill unlocking, rank, camera zoom and the
/// challenge counters. Every value lives in the preference store under key text + "1"; reads always go
/// to the store.
class DataManager : public ADataManager {
    ASH_COMPONENT(DataManager)

    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr float DEFAULT_CAM_ZOOM = 25.f;

    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* BOSSLEVEL = "BOSSLEVEL";
    static constexpr const char* PLAYERMONSTERINDEX = "PLAYERMONSTERINDEX";
    static constexpr const char* MONSTERSDATA = "MONSTERSDATA";
    static constexpr const char* MONSTERUNLOCK = "SKILLUNLOCK";
    static constexpr const char* MONSTERINDEX = "SKILLINDEX";
    static constexpr const char* RANKEXP = "RANKEXP";
    static constexpr const char* RANK = "RANK";
    static constexpr const char* CAM_SAVED_ZOOM = "CAMSAVEDZOOM";
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr const char* LEVELCOUNTTOUNLOCKMONSTER = "LEVELCOUNTTOUNLOCKMONSTER";

    DataManager() : ADataManager("", 1) {}

    /// Number of the level to play next, from 1. Stored counters are read within the range the game uses
    /// and advance without overflowing: a stored value out of range reads as the default (reported).
    int GetLevel() const;
    /// Stores the level + 1 (held at the largest int) and returns it.
    int NextLevel();
    /// Stores max(DEFAULT_LEVEL, level - 1) and returns it.
    int PrevLevel();

    /// 1 plus the number of boss levels won.
    int BossLevel() const;
    void SetBossLevel(int value);
    /// Stores the boss level + 1 (held at the largest int) and returns it.
    int NextBossLevel();

    /// Roster id of the monster the player starts levels with.
    int PlayerMonsterIndex() const;
    void SetPlayerMonsterIndex(int value);

    /// Progress of every monster; an empty list when nothing is stored.
    Kestrune::MonstersData MonstersData() const;
    void SetMonstersData(const Kestrune::MonstersData& value);

    /// Fill fraction of the skill being unlocked on the win screen (not clamped).
    float GetMonsterUnlock() const;
    void AddMonsterUnlock(float delta);
    void ResetMonsterUnlock();
    /// Index of that skill in the catalogue's unlockable list.
    int GetMonsterIndex() const;
    void SetMonsterIndex(int value);

    int GetRankExp() const;
    void SetRankExp(int value);
    void AddRankExp(int exp);
    int GetRank() const;
    void SetRank(int value);

    /// Camera distance chosen by the player.
    float GetCamZoom() const;
    void SetCamZoom(float zoom);

    std::string GetPseudo() const;
    void SetPseudo(const std::string& value);

    int GetNumCharacter() const;
    void SetNumCharacter(int value);
    void UnlockNumCharacter(int num);
    /// Character 0 is unlocked by the first call, whatever `num`.
    bool IsUnlockNumCharacter(int num);

    int LevelCountToUnlockMonster() const;
    void SetLevelCountToUnlockMonster(int value);

    /// Progress count of a challenge, under the challenge's own name.
    int GetChallenge(const std::string& challenge) const;
    void SetChallenge(const std::string& challenge, int value);
    void AddChallengeAmount(const std::string& challenge, int amount);
    /// 1 once the reward under `name` was claimed, else 0.
    int GetBoolClaimed(const std::string& name) const;
    void SetBoolClaimed(const std::string& name);
};

}  // namespace Kestrune
