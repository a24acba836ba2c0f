#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>
#include <string>

namespace Kestrune {

/// One row of the achievement screen: a stored counter against its target, shown as a progress bar until
/// it is reached, then a claim button that adds the row's rank experience once. The claimed flag is stored
/// under the row object's name; whether the row is done is recomputed from the counter at every showing.
class Challenge : public VXBehaviour {
    ASH_COMPONENT(Challenge)

    static constexpr float FILL_TIME = 0.75f;

    int32_t targetCounter = 1;
    std::string targetChallenge;
    ash::Ref<ash::UIImage> ifill;
    int32_t addExpAmount = 0;
    ash::Ref<ash::UIText> tRewardExp;
    ash::Ref<ash::UIImage> currentImage;
    ash::Asset<ash::Sprite> currentSpriteGreen;
    ash::Ref<ash::Button> bClaim;
    ash::Ref<ash::Node> bar;
    /// What the player reads (optional) and the counter against its target, "3 / 10" (optional).
    ash::Ref<ash::UIText> tTitle;
    ash::Ref<ash::UIText> tProgress;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, targetCounter);
        ASH_FIELD(f, targetChallenge);
        ASH_FIELD(f, ifill);
        ASH_FIELD(f, addExpAmount);
        ASH_FIELD(f, tRewardExp);
        ASH_FIELD(f, currentImage);
        ASH_FIELD(f, currentSpriteGreen);
        ASH_FIELD(f, bClaim);
        ASH_FIELD(f, bar);
        ASH_FIELD(f, tTitle);
        ASH_FIELD(f, tProgress);
    }

    /// The refresh of a showing: done rows go to the end of the list.
    void Checkloulou();
    void CheckPrgress();
    /// Offers the claim button (never for a row already claimed).
    void SetClaim();
    /// Tweens the bar from 0 to the counter's share of the target.
    void SetFillBar();

    bool IsDone() const { return _isDone; }
    bool IsClaimed() const { return _claimed; }
    int Counter() const;
    /// The counter's share of the target, 0..1; a target of 0 is reached at once.
    static float Share(int counter, int target);
    /// Raised with the experience added by a claim.
    ash::Event<int>& onClaimed() { return _onClaimed; }

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void Refresh(bool move);
    void Claim();
    void StopBar();

    bool _isDone = false;
    bool _claimed = false;
    ash::Event<int> _onClaimed;
};

}  // namespace Kestrune
