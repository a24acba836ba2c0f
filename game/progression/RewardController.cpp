/*
 * Builds live coin rewards from the authored table at creation, then answers the chest room's
 * events from OnStart on. An ordinary chest gets a random pick among the rewards that can still be
 * given, while the room's last chest gets the special one if the table has it. After each ordinary
 * reward the manager is told again whether another remains, which keeps its offer in step with the
 * rewards.
 */
#include "game/progression/RewardController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/progression/Chest.h"
#include "game/progression/ChestManager.h"
#include "game/progression/CoinReward.h"

namespace Kestrune {

void RewardController::OnCreate() {
    VXBehaviour::OnCreate();
    if (!_rewardTable) {
        ASH_LOG_ERROR("game", "chest rewards: no reward table ('{}'); no chest room is offered", _rewardTable.path);
        return;
    }
    // Validation runs on a local copy, and the rewards are made from that same copy afterwards.
    ChestRewardTable table = *_rewardTable.Get();
    for (const std::string& problem : table.Validate(_rewardTable.path + ".json"))
        ASH_LOG_ERROR("game", "chest rewards: {}", problem);
    for (size_t i = 0; i < table.rewards.size(); ++i)
        _rewards.push_back(MakeReward(table.rewards[i], "Reward" + std::to_string(i)));
    if (table.uniqueReward) _uniqueReward = MakeReward(*table.uniqueReward, "UniqueReward");
}

// The reward's node is created below this object, and the caller keeps only a Ref to the
// component.
ash::Ref<Reward> RewardController::MakeReward(const ChestRewardTable::Entry& entry, const std::string& name) {
    ash::Node* node = GetScene()->CreateNode(name, &GetNode());
    auto* reward = node->AddComponent<CoinReward>();
    reward->_icon = entry.icon;
    reward->_title = entry.title;
    reward->_coins = entry.coins;
    return reward;
}

void RewardController::OnStart() {
    ChestManager* manager = ChestManager::Instance(*this).Get();
    if (!manager) {
        ASH_LOG_ERROR("game", "chest rewards on '{}': no chest room in the scene", GetNode().Name());
        return;
    }
    manager->OnShowReward.Subscribe(this, &RewardController::ShowReward);
    manager->SetCanShowReward(HasReward());
    // Without a special reward neither event is subscribed, so this controller never turns the
    // announced item on.
    if (_uniqueReward.Get()) {
        manager->OnShowChest.Subscribe(this, [this] { SelectUniqueReward(); });
        manager->OnShowLastReward.Subscribe(this, &RewardController::ShowUniqueReward);
    }
}

bool RewardController::HasReward() const {
    for (const ash::Ref<Reward>& reward : _rewards)
        if (const Reward* r = reward.Get(); r && r->HasReward()) return true;
    return false;
}

void RewardController::ShowReward(Chest* chest) {
    ChestManager* manager = ChestManager::Instance(*this).Get();
    if (!manager || !chest) return;
    // Filtering before the draw means that used-up rewards take no share of the chance: if two of
    // five remain, the index is drawn over those two.
    std::vector<Reward*> available;
    for (const ash::Ref<Reward>& reward : _rewards)
        if (Reward* r = reward.Get(); r && r->HasReward()) available.push_back(r);
    if (available.empty()) {
        manager->SetCanShowReward(false);
        return;
    }
    Reward* picked = available[size_t(GetScene()->GetRandom().Range(0, int(available.size())))];
    picked->GiveReward(*chest);
    // Asked again after giving, since the reward just given may have been the last one available.
    manager->SetCanShowReward(HasReward());
}

void RewardController::ShowUniqueReward(Chest* chest) {
    if (Reward* reward = _uniqueReward.Get(); reward && chest) reward->GiveReward(*chest);
}

void RewardController::SelectUniqueReward() {
    ChestManager* manager = ChestManager::Instance(*this).Get();
    if (!manager) return;
    manager->EnableItem(true);
    if (const Reward* reward = _uniqueReward.Get()) manager->SetItemIcon(reward->Icon());
}

}  // namespace Kestrune
