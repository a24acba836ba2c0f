#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/core/AMenu.h"
#include "game/ui/BonusButton.h"

#include <vector>

namespace Kestrune {

class Bonus;

/// A panel of bonus buttons, rebuilt at every showing.
class BonusMenu : public AMenu {
    ASH_COMPONENT(BonusMenu)

    ash::Ref<ash::Button> bNoThanks;
    ash::Ref<ash::Node> _content;
    ash::Asset<ash::Template> _pfBonusButton;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bNoThanks);
        ASH_FIELD(f, _content);
        ASH_FIELD(f, _pfBonusButton);
    }

    /// The buttons on the panel now.
    std::vector<BonusButton*> bonusBtn() const;
    virtual void SetupUI();
    BonusButton* AddBonusBtn(Bonus& bonus);
    void CleanOldBonuses();
    /// Spreads the buttons on the panel evenly across the container, centred.
    void LayOutButtons();

    /// Canvas units between neighbouring buttons.
    static constexpr float BUTTON_SPACING = 40.f;

protected:
    void OnStart() override;
    void OnDisplay() override;
    void OnHide() override;
};

}  // namespace Kestrune
