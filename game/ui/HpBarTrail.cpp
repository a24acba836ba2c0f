/*
 * Follows another image's fill by polling it each frame, so whatever changes the front fill needs
 * no call here.
 */
#include "game/ui/HpBarTrail.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Kestrune {

void HpBarTrail::OnUpdate() {
    const ash::UIImage* head = front.Get();
    ash::UIImage* tail = trail.Get();
    if (!head || !tail) return;
    const float target = head->fillAmount;
    if (target < _lastFront) _hold = holdTime;
    _lastFront = target;
    if (tail->fillAmount <= target) {
        tail->fillAmount = target;
        return;
    }
    const float dt = GetTime().Delta();
    if (_hold > 0.f) {
        _hold -= dt;
        return;
    }
    // A drop from 1 to 0.6 drains for 0.5 s at the default speed, and max stops it exactly at the
    // front.
    tail->fillAmount = std::max(target, tail->fillAmount - drainSpeed * dt);
}

}  // namespace Kestrune
