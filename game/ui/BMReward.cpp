/*
 * Offers inactive bonuses in exchange for a rewarded video. SetupUI picks up to OFFERED of them
 * and wires their buttons to Take, which asks for the video and unlocks the bonus on success.
 * OnClickBonus then fades out the no-thanks button and has the host show its play button.
 * OnDisplay hides the host's main buttons and OnHide brings them back.
 */
#include "game/ui/BMReward.h"

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/progression/BonusModule.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

IHomeMenu* BMReward::Host() const {
    // Null when there is no game, no home menu, or a menu that does not implement IHomeMenu, so
    // callers check the result.
    Game* game = GAME().Get();
    return game ? dynamic_cast<IHomeMenu*>(game->menuHome.Get()) : nullptr;
}

int BMReward::StoredLevel() const {
    const DataManager* data = DATAMANAGER().Get();
    return data ? data->GetLevel() : DataManager::DEFAULT_LEVEL;
}

void BMReward::OnCreate() {
    BonusMenu::OnCreate();
    // Remembers the alpha before any fade has changed it, for OnDisplay to restore.
    if (ash::Button* noThanks = bNoThanks.Get())
        if (const auto* image = noThanks->GetNode().GetComponent<ash::UIImage>()) _noThanksAlpha = image->color.a;
}

void BMReward::OnDisplay() {
    // Done before anything below can call Hide, so that OnHide's ShowMainButtons comes last.
    if (IHomeMenu* host = Host()) host->HideMainButtons();
    if (ash::Button* noThanks = bNoThanks.Get()) {
        noThanks->GetNode().SetActive(true);
        // A fade of an earlier showing may have left it transparent.
        if (auto* image = noThanks->GetNode().GetComponent<ash::UIImage>()) image->color.a = _noThanksAlpha;
    }
    BonusMenu::OnDisplay();
    const BonusModule* module = BonusModule::Instance(*this).Get();
    // Level 1 or an already active bonus closes the menu again; IsDisplayed avoids hiding it
    // twice.
    if (IsDisplayed() && (StoredLevel() == 1 || (module && !module->GetActiveBonuses().empty()))) Hide();
}

void BMReward::SetupUI() {
    BonusMenu::SetupUI();
    BonusModule* module = BonusModule::Instance(*this).Get();
    std::vector<Bonus*> inactive = module ? module->GetInactiveBonuses() : std::vector<Bonus*>{};
    if (inactive.empty()) {
        Hide();
        return;
    }
    // Each pick is erased from the list, so no entry is offered twice, and a list shorter than
    // OFFERED ends the loop early.
    for (int i = 0; i < OFFERED && !inactive.empty(); ++i) {
        const size_t pick = size_t(GetScene()->GetRandom().Range(0, int(inactive.size())));
        if (BonusButton* button = AddBonusBtn(*inactive[pick]))
            if (ash::Button* take = button->bActivate.Get()) {
                ash::Ref<BonusButton> offered = button;
                take->onClick.Subscribe(this, [this, offered] { Take(offered); });
            }
        inactive.erase(inactive.begin() + std::ptrdiff_t(pick));
    }
}

void BMReward::Take(ash::Ref<BonusButton> button) {
    GameUtils::VXManager* vx = VXMANAGER().Get();
    GameUtils::AdsManager* ads = vx ? vx->adsManager().Get() : nullptr;
    // A tap on a bonus that is already active asks for no video.
    if (!ads || !button.Get() || !button->data() || button->data()->IsActive()) return;
    ash::Ref<BMReward> self = this;
    // The verdict may arrive after the menu or button is gone, hence the Refs checked inside. On
    // failure nothing changes and the button can be tapped again.
    ads->ShowRewarded([self, button](bool success) {
        BMReward* menu = self.Get();
        BonusButton* taken = button.Get();
        if (!success || !menu || !taken) return;
        taken->UnlockBonus(menu->persistence);
        if (ash::Button* take = taken->bActivate.Get())
            if (ash::Graphic* graphic = take->targetGraphic.Get() ? take->targetGraphic.Get()
                                                                 : take->GetNode().GetComponent<ash::UIImage>())
                graphic->color = {0.f, 1.f, 0.f, 1.f};
        menu->OnClickBonus();
    });
}

void BMReward::OnClickBonus() {
    ash::Button* noThanks = bNoThanks.Get();
    // Once the no-thanks button is off, taking another bonus does not repeat the fade or the call
    // to ShowPlayButton.
    if (!noThanks || !noThanks->GetNode().ActiveInHierarchy()) return;
    ash::Ref<BMReward> self = this;
    auto done = [self] {
        BMReward* menu = self.Get();
        if (!menu) return;
        if (ash::Button* b = menu->bNoThanks.Get()) b->GetNode().SetActive(false);
        if (IHomeMenu* host = menu->Host()) host->ShowPlayButton();
    };
    auto* image = noThanks->GetNode().GetComponent<ash::UIImage>();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    // With nothing to fade or no tween system, the final step still has to run, so it is called
    // directly.
    if (!image || !tweens) {
        done();
        return;
    }
    tweens->FadeOf(
              image, *image, [image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, 0.f,
              NO_THANKS_FADE)
        .SetEase(ash::Ease::Linear)
        .OnComplete(done);
}

void BMReward::OnHide() {
    BonusMenu::OnHide();
    if (IHomeMenu* host = Host()) host->ShowMainButtons();
}

}  // namespace Kestrune
