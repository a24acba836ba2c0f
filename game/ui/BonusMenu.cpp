/*
 * Rebuilds the bonus panel around a container node: showing it clears the old buttons, lets the
 * virtual SetupUI prepare the new ones, then spreads out what is there. Destroyed buttons stay
 * among the container's children until the frame ends, so bonusBtn filters them out, and the
 * layout relies on that. The decline button closes the panel, by way of an interstitial when the
 * ads manager is there.
 */
#include "game/ui/BonusMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/BonusModule.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

void BonusMenu::OnStart() {
    if (ash::Button* noThanks = bNoThanks.Get())
        noThanks->onClick.Subscribe(this, [this] {
            // The advert may call back much later, so the callback holds a Ref and checks it
            // instead of using a raw pointer to a menu that may be gone.
            ash::Ref<BonusMenu> self = this;
            auto close = [self] {
                if (BonusMenu* menu = self.Get()) menu->Hide();
            };
            GameUtils::VXManager* vx = VXMANAGER().Get();
            if (GameUtils::AdsManager* ads = vx ? vx->adsManager().Get() : nullptr) ads->ShowInterstitial(close);
            else close();
        });
}

void BonusMenu::OnDisplay() {
    CleanOldBonuses();
    SetupUI();
    LayOutButtons();
}

// Places the row from its left end, with x as the left edge of the next button. Three buttons 200
// wide give a total of 680, so x starts at -340 and, with centred pivots, they land at -240, 0 and
// 240.
void BonusMenu::LayOutButtons() {
    const std::vector<BonusButton*> buttons = bonusBtn();
    float total = 0.f;
    for (const BonusButton* button : buttons)
        if (const auto* rect = button->GetNode().GetComponent<ash::RectTransform>()) total += rect->sizeDelta.x;
    // The size is unsigned, so an empty panel must not reach the subtraction, which would wrap to
    // a huge number.
    total += BUTTON_SPACING * float(buttons.size() > 0 ? buttons.size() - 1 : 0);
    float x = -total * 0.5f;
    for (BonusButton* button : buttons) {
        auto* rect = button->GetNode().GetComponent<ash::RectTransform>();
        if (!rect) continue;
        rect->anchoredPosition.x = x + rect->sizeDelta.x * (rect->pivot.x);
        x += rect->sizeDelta.x + BUTTON_SPACING;
    }
}

void BonusMenu::OnHide() { CleanOldBonuses(); }

// The base version only resets the bonus module and adds no buttons; an override fills the panel
// through AddBonusBtn.
void BonusMenu::SetupUI() {
    if (BonusModule* module = BonusModule::Instance(*this).Get()) module->Reset();
}

std::vector<BonusButton*> BonusMenu::bonusBtn() const {
    std::vector<BonusButton*> buttons;
    if (const ash::Node* content = _content.Get())
        for (size_t i = 0; i < content->ChildCount(); ++i)
            if (const ash::Node* child = content->Child(i); !child->IsDestroying())
                if (auto* button = child->GetComponent<BonusButton>()) buttons.push_back(button);
    return buttons;
}

// Returns null when the template, the container or the template's BonusButton is missing, so the
// result needs a check before use. A copy without the component is destroyed again and leaves
// nothing stray on the panel.
BonusButton* BonusMenu::AddBonusBtn(Bonus& bonus) {
    const ash::Template* prefab = _pfBonusButton.Get();
    ash::Node* content = _content.Get();
    if (!prefab || !content) {
        ASH_LOG_ERROR("game", "bonus panel '{}': no button template ('{}') or container", GetNode().Name(),
                      _pfBonusButton.path);
        return nullptr;
    }
    ash::Node* node = GetScene()->Instantiate(prefab->Root(), content);
    node->SetActive(true);
    auto* button = node->GetComponent<BonusButton>();
    if (!button) {
        ASH_LOG_ERROR("game", "bonus panel: the button template '{}' has no BonusButton", _pfBonusButton.path);
        GetScene()->Destroy(node);
        return nullptr;
    }
    button->Setup(bonus);
    return button;
}

void BonusMenu::CleanOldBonuses() {
    ash::Node* content = _content.Get();
    if (!content) return;
    // Destruction waits for the end of the frame, so the list of children stays stable here.
    for (size_t i = 0; i < content->ChildCount(); ++i) GetScene()->Destroy(content->Child(i));
}

}  // namespace Kestrune
