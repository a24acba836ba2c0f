/*
 * Shows one counter row and pays its reward once. Refresh reads the claimed flag and the counter
 * again and leaves the row in one of three looks: the bar, the claim button, or finished with both
 * hidden. It only puts the bar at 0; SetFillBar runs the fill as a separate step. A press on the
 * button leads to Claim, which marks the row as claimed before it adds the experience and raises
 * the event.
 */
#include "game/progression/Challenge.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TargetAdapters.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataManager.h"

#include <algorithm>
#include <string>

namespace Kestrune {

float Challenge::Share(int counter, int target) {
    if (target <= 0) return 1.f;
    // Divides as double because a float cannot hold every large int exactly. 3 of 4 gives 0.75,
    // and 12 of 10 is held at 1.
    return std::clamp(float(double(counter) / double(target)), 0.f, 1.f);
}

int Challenge::Counter() const {
    const DataManager* data = DATAMANAGER().Get();
    return data && !targetChallenge.empty() ? data->GetChallenge(targetChallenge) : 0;
}

void Challenge::OnEnable() {
    VXBehaviour::OnEnable();
    Checkloulou();
}

void Challenge::OnStart() {
    if (ash::UIText* reward = tRewardExp.Get()) reward->text = std::to_string(addExpAmount);
    Refresh(false);
}

void Challenge::Checkloulou() { Refresh(true); }

void Challenge::Refresh(bool move) {
    const DataManager* data = DATAMANAGER().Get();
    // The node's name is the key, so renaming a row makes its reward claimable again.
    _claimed = data && data->GetBoolClaimed(GetNode().Name()) == 1;
    if (ash::UIText* progress = tProgress.Get()) {
        // The shown count stops at the target: 12 against 10 reads "10 / 10".
        const int shown = std::min(Counter(), std::max(targetCounter, 0));
        progress->text = std::to_string(shown) + " / " + std::to_string(targetCounter);
    }
    // A claimed row is done whatever its counter says, and is never offered again: the done state is not
    // stored, so a row claimed in an earlier run would otherwise offer its reward once more.
    if (_claimed) _isDone = true;
    // Once set, _isDone is not cleared here, so a finished row skips this reset on later showings.
    if (!_isDone) {
        StopBar();
        if (ash::UIImage* fill = ifill.Get()) fill->fillAmount = 0.f;
        if (ash::Button* claim = bClaim.Get()) claim->GetNode().SetActive(false);
        if (ash::Node* b = bar.Get()) b->SetActive(true);
        CheckPrgress();
    }
    // Tested again because CheckPrgress may just have set it, in which case the row moves down in
    // this same showing.
    if (!_isDone) return;
    if (ash::UIImage* image = currentImage.Get(); image && currentSpriteGreen) image->SetSprite(currentSpriteGreen.asset);
    if (move)
        if (ash::Node* list = GetNode().Parent()) GetNode().SetSiblingIndex(list->ChildCount() - 1);
    if (_claimed) {
        if (ash::Node* b = bar.Get()) b->SetActive(false);
        if (ash::Button* claim = bClaim.Get()) claim->GetNode().SetActive(false);
    } else {
        SetClaim();
    }
}

void Challenge::CheckPrgress() {
    if (Counter() < targetCounter) return;
    _isDone = true;
    if (ash::UIImage* image = currentImage.Get(); image && currentSpriteGreen) image->SetSprite(currentSpriteGreen.asset);
    SetClaim();
}

void Challenge::SetClaim() {
    if (_claimed) return;
    if (ash::Node* b = bar.Get()) b->SetActive(false);
    ash::Button* claim = bClaim.Get();
    if (!claim) return;
    claim->GetNode().SetActive(true);
    // When the target is first seen as reached, both CheckPrgress and Refresh call this. Without
    // dropping the earlier subscription, one press would run Claim twice.
    claim->onClick.UnsubscribeOwner(this);
    claim->onClick.Subscribe(this, [this] { Claim(); });
}

void Challenge::Claim() {
    DataManager* data = DATAMANAGER().Get();
    // The stored flag decides: a second press in the same frame, or a row shown twice, pays once.
    if (_claimed || !data || data->GetBoolClaimed(GetNode().Name()) == 1) return;
    _claimed = true;
    data->SetBoolClaimed(GetNode().Name());
    data->AddRankExp(addExpAmount);
    if (ash::Button* claim = bClaim.Get()) claim->GetNode().SetActive(false);
    _onClaimed.Raise(addExpAmount);
}

void Challenge::StopBar() {
    if (ash::UIImage* fill = ifill.Get())
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->KillKey(fill, true);
}

void Challenge::SetFillBar() {
    // A tween still running would write over the 0 set below.
    StopBar();
    ash::UIImage* fill = ifill.Get();
    if (!fill) return;
    fill->fillAmount = 0.f;
    const float share = Share(Counter(), targetCounter);
    // Without a tween system the bar jumps straight to its final share.
    if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>())
        ash::TweenFillAmount(*tweens, *fill, share, FILL_TIME).BindLifetime(*this);
    else
        fill->fillAmount = share;
}

}  // namespace Kestrune
