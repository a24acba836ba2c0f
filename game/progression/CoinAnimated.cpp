/*
 * Listens to the coin wallet and plays each change as two scale tweens, with the old figure during
 * the first and the new one from the second on. Creation and every enabling both try to subscribe,
 * and a flag keeps it to one subscription. The resting scale is read before subscribing, because
 * each pop starts from it and returns to it.
 */
#include "game/progression/CoinAnimated.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/progression/CoinModule.h"

#include <string>

namespace Kestrune {

void CoinAnimated::OnCreate() {
    VXBehaviour::OnCreate();
    if (ash::Node* scaler = _scaler.Get()) _baseScale = scaler->LocalScale();
    Listen();
}

void CoinAnimated::OnEnable() {
    Listen();
    // Shown again after a change it missed while hidden: the figure, without replaying an old pop.
    if (const CoinModule* coins = CoinModule::Instance(*this).Get()) {
        if (ash::Node* scaler = _scaler.Get()) scaler->SetLocalScale(_baseScale);
        SetText(coins->Total());
    }
}

void CoinAnimated::Listen() {
    if (_listening) return;
    if (CoinModule* coins = CoinModule::Instance(*this).Get()) {
        coins->AddListener(this, [this] {
            if (const CoinModule* c = CoinModule::Instance(*this).Get()) ShowChange(c->Previous(), c->Total());
        });
        // Set only once subscribed, so a wallet missing at creation is looked for again at the
        // next enabling.
        _listening = true;
    }
}

void CoinAnimated::ShowChange(int32_t previous, int32_t total) {
    if (previous > total) Pop(POP_LOSS, previous, total);
    else if (previous < total) Pop(POP_GAIN, previous, total);
    else SetText(total);
}

void CoinAnimated::Pop(float factor, int32_t previous, int32_t total) {
    ash::Node* scaler = _scaler.Get();
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!scaler || !tweens) {
        SetText(total);
        return;
    }
    // A pop cut short by the next change starts from rest, not from where the last one was.
    tweens->Kill(*scaler, false);
    scaler->SetLocalScale(_baseScale);
    SetText(previous);
    const float half = POP_SPEED * 0.5f;
    ash::Ref<CoinAnimated> self = this;
    // Going from 50 to 80 swells to 1.2 times the resting scale in 0.125 s while reading 50, then
    // switches to 80 and shrinks back in another 0.125 s.
    tweens->Scale(*scaler, _baseScale * factor, half)
        .SetEase(ash::Ease::Linear)
        .BindLifetime(*this)
        .OnComplete([self, total, half] {
            // Resolved again on completion, since the counter may be gone by then.
            CoinAnimated* counter = self.Get();
            if (!counter) return;
            counter->SetText(total);
            ash::Node* s = counter->_scaler.Get();
            ash::TweenSystem* t = counter->GetScene()->GetSystem<ash::TweenSystem>();
            if (s && t) t->Scale(*s, counter->_baseScale, half).SetEase(ash::Ease::Linear).BindLifetime(*counter);
        });
}

void CoinAnimated::SetText(int32_t value) {
    if (ash::UIText* text = _tCoin.Get()) text->text = std::to_string(value);
}

}  // namespace Kestrune
