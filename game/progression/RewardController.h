#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"
#include "game/progression/ChestRewardTable.h"
#include "game/progression/Reward.h"

#include <vector>

namespace Kestrune {

class Chest;

/// Picks what each chest of the chest room holds: an ordinary reward at random for every chest, and the
/// special reward (when the table has one) for the last chest of each room.
class RewardController : public VXBehaviour {
    ASH_COMPONENT(RewardController)

    /// The authored rewards; each becomes a live reward below this object at creation.
    ash::Asset<ChestRewardTable> _rewardTable;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _rewardTable);
    }

    /// Whether any ordinary reward can still be given.
    bool HasReward() const;
    void ShowReward(Chest* chest);
    void ShowUniqueReward(Chest* chest);
    void SelectUniqueReward();

    const std::vector<ash::Ref<Reward>>& Rewards() const { return _rewards; }
    Reward* UniqueReward() const { return _uniqueReward.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    ash::Ref<Reward> MakeReward(const ChestRewardTable::Entry& entry, const std::string& name);

    std::vector<ash::Ref<Reward>> _rewards;
    ash::Ref<Reward> _uniqueReward;
};

}  // namespace Kestrune
