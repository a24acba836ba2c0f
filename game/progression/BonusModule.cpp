/*
 * Turns the authored bonus table into live components and keeps two lists of them: all that were
 * built, and the subset the current level allows. Game state changes drive it. A win or a loss
 * lowers the persistence of running bonuses, and the start of play rebuilds the subset, switches
 * everything off and then the active allowed bonuses on. Questions about active bonuses read the
 * subset, while unlocking by key reads the full list, so a bonus excluded on this level can still
 * be unlocked.
 */
#include "game/progression/BonusModule.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/Map.h"
#include "game/progression/BonusKinds.h"
#include "game/progression/ExcludeBonus.h"

#include <algorithm>

namespace Kestrune {

void BonusModule::OnCreate() {
    ISingleton<BonusModule>::OnCreate();
    // A surplus instance stops here, so it builds no second set of bonuses and does not follow the
    // game state.
    if (!IsSingletonInstance()) return;
    SetupBonuses();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &BonusModule::UpdateBonusesOnState);
}

void BonusModule::OnDestroyNotQuitting() {
    if (Game* game = GAME().Get()) game->onStateChanged().UnsubscribeOwner(this);
}

Bonus* BonusModule::MakeBonus(const BonusTable::Entry& entry, ash::Node& parent) {
    ash::Node* node = GetScene()->CreateNode("Bonus " + entry.key, &parent);
    Bonus* bonus = nullptr;
    if (entry.kind == "Monster") {
        auto* monster = node->AddComponent<MonsterBonus>();
        monster->_monsterPrefab = entry.monsterPrefab;
        bonus = monster;
    } else if (entry.kind == "Bear") {
        bonus = node->AddComponent<Bear>();
    } else {
        // Validate lets only three kinds through, so what is left here is "Hotdog".
        bonus = node->AddComponent<Hotdog>();
    }
    bonus->key = entry.key;
    bonus->sprite = entry.sprite;
    bonus->cost = entry.cost;
    return bonus;
}

void BonusModule::SetupBonuses() {
    _bonuses.clear();
    if (!_bonusTable) {
        ASH_LOG_ERROR("game", "bonuses: no bonus table ('{}'); no bonus is offered", _bonusTable.path);
        _nonExcludedBonuses.clear();
        return;
    }
    // Validate removes entries, so it works on a copy and the shared asset keeps its authored
    // content.
    BonusTable table = *_bonusTable.Get();
    for (const std::string& problem : table.Validate(_bonusTable.path + ".json"))
        ASH_LOG_ERROR("game", "bonuses: {}", problem);
    // The live bonuses sit below the game object, which outlives every level.
    Game* game = GAME().Get();
    ash::Node& parent = game ? game->GetNode() : GetNode();
    for (const BonusTable::Entry& entry : table.bonuses) {
        Bonus* bonus = MakeBonus(entry, parent);
        // Any other stored value is ignored, and the bonus keeps the persistence it was built
        // with.
        if (GetInt(BONUS + entry.key) == FULLY_UNLOCK) bonus->SetPersistence(FULLY_UNLOCK);
        _bonuses.emplace_back(bonus);
    }
    // Nothing is excluded until the first Reset looks at a level.
    _nonExcludedBonuses = _bonuses;
}

void BonusModule::UpdateBonusesOnState(Game::States state) {
    if (state == Game::States::Win || state == Game::States::Lose) {
        // Only positive values go down: 2 becomes 1, then 0, and stays there. FULLY_UNLOCK is -1,
        // so it is skipped and never runs out.
        for (const ash::Ref<Bonus>& bonus : _bonuses)
            if (Bonus* b = bonus.Get(); b && b->persistence() > 0) b->SetPersistence(b->persistence() - 1);
    } else if (state == Game::States::Playing) {
        // The level being started decides what is allowed, whatever the panel saw.
        Reset();
        // The full list is switched off, not just the allowed one; otherwise a bonus this level
        // excludes could stay on from the level before.
        for (const ash::Ref<Bonus>& bonus : _bonuses)
            if (Bonus* b = bonus.Get()) b->Deactivate();
        for (const ash::Ref<Bonus>& bonus : _nonExcludedBonuses)
            if (Bonus* b = bonus.Get(); b && b->IsActive()) b->Activate();
    }
}

void BonusModule::Reset() {
    // Stays null without a game, a map or an ExcludeBonus in the map, and then every live bonus is
    // allowed.
    const ExcludeBonus* exclude = nullptr;
    if (Game* game = GAME().Get())
        if (Map* map = game->map().Get()) exclude = map->GetNode().FindInSubtree<ExcludeBonus>(true);
    _nonExcludedBonuses.clear();
    for (const ash::Ref<Bonus>& bonus : _bonuses) {
        const Bonus* b = bonus.Get();
        if (!b) continue;
        if (exclude && std::find(exclude->bonuses.begin(), exclude->bonuses.end(), b->key) != exclude->bonuses.end())
            continue;
        _nonExcludedBonuses.push_back(bonus);
    }
}

bool BonusModule::IsBonusActive(const std::string& key) const {
    // An excluded bonus is not in this list, so the answer for it is false whatever its
    // persistence.
    for (const ash::Ref<Bonus>& bonus : _nonExcludedBonuses)
        if (const Bonus* b = bonus.Get(); b && b->key == key) return b->IsActive();
    return false;
}

std::vector<Bonus*> BonusModule::GetActiveBonuses() const {
    std::vector<Bonus*> active;
    for (const ash::Ref<Bonus>& bonus : _nonExcludedBonuses)
        if (Bonus* b = bonus.Get(); b && b->IsActive()) active.push_back(b);
    return active;
}

std::vector<Bonus*> BonusModule::GetInactiveBonuses() const {
    std::vector<Bonus*> inactive;
    for (const ash::Ref<Bonus>& bonus : _nonExcludedBonuses)
        if (Bonus* b = bonus.Get(); b && !b->IsActive()) inactive.push_back(b);
    return inactive;
}

void BonusModule::UnlockBonus(const std::string& key, int32_t persistence) {
    if (persistence == FULLY_UNLOCK) SetInt(BONUS + key, FULLY_UNLOCK);
    SetBonus(key, persistence);
}

void BonusModule::SetBonus(const std::string& key, int32_t persistence) {
    if (Bonus* bonus = GetBonus(key)) bonus->SetPersistence(persistence);
    else ASH_LOG_WARN("game", "bonuses: no bonus '{}' to unlock", key);
}

Bonus* BonusModule::GetBonus(const std::string& key) const {
    for (const ash::Ref<Bonus>& bonus : _bonuses)
        if (Bonus* b = bonus.Get(); b && b->key == key) return b;
    return nullptr;
}

}  // namespace Kestrune
