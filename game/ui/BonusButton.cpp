/*
 * Ties one bonus to its button: Setup stores the bonus and fills in whichever of name and icon are
 * assigned, and UnlockBonus hands the bonus's key to the bonus module.
 */
#include "game/ui/BonusButton.h"

#include "game/progression/BonusModule.h"

namespace Kestrune {

void BonusButton::Setup(Bonus& bonus) {
    _data = &bonus;
    SetupUI();
}

void BonusButton::SetupUI() {
    const Bonus* bonus = _data.Get();
    if (!bonus) return;
    if (ash::UIText* name = tName.Get()) name->text = bonus->key;
    if (ash::UIImage* icon = iIcon.Get()) icon->SetSprite(bonus->sprite.asset);
    UpdateUI();
}

void BonusButton::UpdateUI() {
    if (ash::Button* button = bActivate.Get()) button->interactable = _data.Get() && !_data->IsActive();
}

void BonusButton::UnlockBonus(int32_t persistence) {
    if (const Bonus* bonus = _data.Get())
        if (BonusModule* module = BonusModule::Instance(*this).Get()) module->UnlockBonus(bonus->key, persistence);
    // Run after the unlock, so a bonus that has just become active greys out its own button.
    UpdateUI();
}

}  // namespace Kestrune
