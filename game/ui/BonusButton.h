#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"
#include "game/progression/Bonus.h"

#include <cstdint>

namespace Kestrune {

/// One bonus offered on the bonus panel: its name and picture, and the button that takes it.
class BonusButton : public VXBehaviour {
    ASH_COMPONENT(BonusButton)

    ash::Ref<ash::Button> bActivate;
    ash::Ref<ash::UIText> tName;
    ash::Ref<ash::UIImage> iIcon;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bActivate);
        ASH_FIELD(f, tName);
        ASH_FIELD(f, iIcon);
    }

    Bonus* data() const { return _data.Get(); }
    void Setup(Bonus& bonus);
    virtual void SetupUI();
    /// The take button is clickable only while the bonus is not active.
    virtual void UpdateUI();
    void UnlockBonus(int32_t persistence);

private:
    ash::Ref<Bonus> _data;
};

}  // namespace Kestrune
