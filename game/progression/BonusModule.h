#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/ISingleton.h"
#include "game/core/Game.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune {

/// The bonuses the player can take into the next levels: built from the authored table as live bonuses
/// below the game object, counted down as levels finish and switched on at every level start (except
/// those the level excludes). Only a bonus unlocked for good is stored ("BONUS" + key = -1).
class BonusModule : public ISingleton<BonusModule> {
    ASH_COMPONENT(BonusModule)

    static constexpr int32_t FULLY_UNLOCK = -1;
    static constexpr const char* BONUS = "BONUS";

    ash::Asset<BonusTable> _bonusTable;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _bonusTable);
    }

    /// Whether the first bonus with `key` allowed on this level is active.
    bool IsBonusActive(const std::string& key) const;
    /// The bonuses allowed on this level that are active / inactive.
    std::vector<Bonus*> GetActiveBonuses() const;
    std::vector<Bonus*> GetInactiveBonuses() const;
    /// Recomputes the bonuses allowed on the current level from its ExcludeBonus.
    void Reset();
    /// Gives the bonus `key` this persistence; only FULLY_UNLOCK is stored.
    void UnlockBonus(const std::string& key, int32_t persistence);

    void SetupBonuses();
    void UpdateBonusesOnState(Game::States state);
    void SetBonus(const std::string& key, int32_t persistence);
    /// The first live bonus with `key`, or nullptr.
    Bonus* GetBonus(const std::string& key) const;
    const std::vector<ash::Ref<Bonus>>& Bonuses() const { return _bonuses; }

protected:
    void OnCreate() override;
    void OnDestroyNotQuitting() override;

private:
    Bonus* MakeBonus(const BonusTable::Entry& entry, ash::Node& parent);

    std::vector<ash::Ref<Bonus>> _bonuses;
    std::vector<ash::Ref<Bonus>> _nonExcludedBonuses;
};

}  // namespace Kestrune
