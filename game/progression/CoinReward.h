#pragma once
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/progression/Reward.h"

#include <cstdint>
#include <string>

namespace Kestrune {

/// A chest reward of coins: shows its picture and title on the chest and credits the coins to the wallet.
class CoinReward : public Reward {
    ASH_COMPONENT(CoinReward)

    ash::Asset<ash::Sprite> _icon;
    /// Rich text.
    std::string _title;
    int32_t _coins = 0;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _icon);
        ASH_FIELD(f, _title);
        ASH_FIELD(f, _coins);
    }

    void GiveReward(Chest& chest) override;
    std::shared_ptr<const ash::Sprite> Icon() const override { return _icon.asset; }
};

}  // namespace Kestrune
