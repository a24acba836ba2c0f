#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/ui/BonusMenu.h"

#include <cstdint>

namespace Kestrune {

/// The bonus offer of the home screen: up to two random inactive bonuses, each taken by watching a
/// rewarded video, for the next `persistence` finished levels. Not shown on the first level nor while a
/// bonus is active; "NO THANKS" closes it through an interstitial.
class BMReward : public BonusMenu {
    ASH_COMPONENT(BMReward)

    static constexpr int OFFERED = 2;
    static constexpr float NO_THANKS_FADE = 0.5f;

    /// Finished levels a bonus taken by video stays active.
    int32_t persistence = 2;

    template <class F>
    static void Reflect(F& f) {
        BonusMenu::Reflect(f);
        ASH_FIELD(f, persistence);
    }

    void SetupUI() override;
    void OnClickBonus();

protected:
    void OnCreate() override;
    void OnDisplay() override;
    void OnHide() override;

private:
    void Take(ash::Ref<BonusButton> button);
    IHomeMenu* Host() const;
    int StoredLevel() const;

    /// The decline button's authored transparency, given back at every showing after a fade.
    float _noThanksAlpha = 1.f;
};

}  // namespace Kestrune
