#include "game/progression/RankXp.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/progression/RewardedVideo.h"

#include <string>

namespace Kestrune {

std::string RankXp::ExpText(int amount) { return "+ " + std::to_string(amount) + " Exp"; }

void RankXp::OnCreate() {
    ARankDisplay::OnCreate();
    if (xpAmount < 0) {
        ASH_LOG_ERROR("progression", "{}: xpAmount: {} is below 0; the panel offers 0", GetNode().Name(), xpAmount);
        xpAmount = 0;
    }
}

void RankXp::OnEnable() {
    ARankDisplay::OnEnable();
    UpdateRank();
    if (ash::Button* button = bDoubleXp.Get()) button->GetNode().SetActive(true);
}

void RankXp::OnStart() {
    if (ash::Button* button = bDoubleXp.Get()) button->onClick.Subscribe(this, [this] { DoubleXp(); });
    if (ash::Button* button = bClose.Get()) button->onClick.Subscribe(this, [this] { GetNode().SetActive(false); });
}

void RankXp::OnUpdate() {
    // Rewritten only when the amount changes, so a steady frame builds no text.
    if (ash::UIText* text = expText.Get(); text && (xpAmount != _shownAmount || text->text.empty())) {
        text->text = ExpText(xpAmount);
        _shownAmount = xpAmount;
    }
}

void RankXp::DoubleXp() {
    // One video at a time: a second press while the first is still answering would pay twice.
    if (_pending) return;
    _pending = true;
    ash::Ref<RankXp> self = this;
    RequestRewardedVideo(*this, [self](bool success) {
        RankXp* panel = self.Get();
        if (!panel) return;
        panel->_pending = false;
        if (!success) return;
        if (ash::Button* button = panel->bDoubleXp.Get()) button->GetNode().SetActive(false);
        panel->AddEXP(panel->xpAmount, panel->LookForRank());
    });
}

}  // namespace Kestrune
