#pragma once
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/core/MonstersData.h"
#include "game/base/VXSingleton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrune {

/// The roster: the authored catalogue of monsters the player can start a level in, and the player's
/// progress on each (unlocked, evolved, experience), loaded at creation and written back after each change.
class MonsterManager : public VXSingleton<MonsterManager> {
    ASH_COMPONENT(MonsterManager)

    /// One catalogue entry.
    struct Monster {
        ASH_REFLECT_RECORD(Monster)
        int32_t id = 0;
        /// Level number at which it becomes available; -1: from the start.
        int32_t unlockId = -1;
        ash::Asset<ash::Sprite> icon;
        ash::Asset<ash::Template> prefab;
        int32_t evolutionId = 0;
        ash::Asset<ash::Sprite> evolutionIcon;
        ash::Asset<ash::Template> evolutionPrefab;
        int32_t levelCountToUnlock = 0;
        float maxXP = 100.f;
        int32_t damage = 0;

        template <class F>
        static void Reflect(F& f) {
            ASH_FIELD(f, id);
            ASH_FIELD(f, unlockId);
            ASH_FIELD(f, icon);
            ASH_FIELD(f, prefab);
            ASH_FIELD(f, evolutionId);
            ASH_FIELD(f, evolutionIcon);
            ASH_FIELD(f, evolutionPrefab);
            ASH_FIELD(f, levelCountToUnlock);
            ASH_FIELD(f, maxXP);
            ASH_FIELD(f, damage);
        }
    };

    std::vector<Monster> _monsters;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _monsters);
    }

    const std::vector<Monster>& Monsters() const { return _monsters; }
    Kestrune::MonstersData& MonstersData() { return _data; }
    void SetMonstersData(Kestrune::MonstersData data) { _data = std::move(data); }

    /// nullptr when no entry or record has that id.
    const Monster* GetMonster(int id) const;
    MonstersData::MonsterData* GetMonsterData(int id);
    /// xp / maxXP; 0 without an entry or a record.
    float GetMonsterXPRatio(int id);
    /// The evolved form's icon once evolved, else the base icon; nullptr without an entry.
    std::shared_ptr<const ash::Sprite> GetMonsterIcon(int id);
    void SetMonsterLevel(int id, int level);
    /// Unlocks and selects the monster; saves either way.
    void UnlockMonster(int id);
    bool HasKey(int id) const;
    /// Available to play: from the start, or unlocked by level progress.
    bool IsAvailable(int id);
    /// Selects an available monster for the next levels; false (nothing written) otherwise.
    bool SelectMonster(int id);
    /// The monster of the next level's start.
    int SelectedId() const;
    void SaveData();
    void LoadData();

protected:
    void OnCreate() override;

private:
    void DropBrokenEntries();

    Kestrune::MonstersData _data;
};

}  // namespace Kestrune
