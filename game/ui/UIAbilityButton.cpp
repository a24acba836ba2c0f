/*
 * Connects a button, an icon and two gauges to one ability slot. The click handler and OnUpdate
 * both look up _abilityHolder at the moment they run, so the slot can be bound or swapped after
 * OnStart. Each frame the slot's state picks which gauge is visible, and its timers set the fills.
 */
#include "game/ui/UIAbilityButton.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace Kestrune {
namespace {

void ShowGauge(const ash::Ref<ash::UIImage>& gauge, bool visible, float fill) {
    ash::UIImage* image = gauge.Get();
    if (!image) return;
    // Switches the node only on a real change, as this runs every frame.
    if (image->GetNode().ActiveSelf() != visible) image->GetNode().SetActive(visible);
    image->fillAmount = fill;
}

}  // namespace

float UIAbilityButton::GaugeFill(float timer, float length) {
    // Written as a negation so that a NaN length also gives empty. With 1.5 seconds left of 6 the
    // fill is 0.25.
    if (!(length > 0.f)) return 0.f;
    return std::clamp(timer / length, 0.f, 1.f);
}

void UIAbilityButton::OnStart() {
    if (ash::Button* button = buttonAbility.Get())
        button->onClick.Subscribe(this, [this] {
            if (AbilityHolder* holder = _abilityHolder.Get()) holder->UseAbility();
        });
}

void UIAbilityButton::SetIcon(std::shared_ptr<const ash::Sprite> sprite) {
    ash::UIImage* icon = abilityIcon.Get();
    if (!icon) return;
    // Without a picture the image would draw as a plain square.
    icon->SetEnabled(sprite != nullptr);
    // Moved last, because the null test above still needs the pointer.
    icon->SetSprite(std::move(sprite));
}

void UIAbilityButton::SetAbilityHolder(AbilityHolder* holder) { _abilityHolder = holder; }

void UIAbilityButton::OnUpdate() {
    const AbilityHolder* holder = _abilityHolder.Get();
    // With no slot or ability the gauges keep their last look.
    if (!holder || !holder->ability) return;
    const AnAbilitySO& ability = *holder->ability.Get();
    const AbilityHolder::AbilityState state = holder->abilityState();
    ShowGauge(cooldownImage, state == AbilityHolder::AbilityState::InCooldown,
              GaugeFill(holder->cooldownTimer(), ability.cooldownTime));
    ShowGauge(activeImage, state == AbilityHolder::AbilityState::Active,
              GaugeFill(holder->activeTimer(), ability.activeTime));
}

}  // namespace Kestrune
