#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "game/combat/AbilityHolder.h"
#include "game/base/VXBehaviour.h"

#include <memory>

namespace Kestrune {

/// One ability button of the in-play screen: the ability's icon, and two fill gauges that empty out, the
/// cooldown gauge during the cooldown and the active gauge during the active period. Pressing it uses the
/// bound slot.
class UIAbilityButton : public VXBehaviour {
    ASH_COMPONENT(UIAbilityButton)

    ash::Ref<ash::UIImage> abilityIcon;
    ash::Ref<ash::UIImage> cooldownImage;
    ash::Ref<ash::UIImage> activeImage;
    ash::Ref<ash::Button> buttonAbility;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, abilityIcon);
        ASH_FIELD(f, cooldownImage);
        ASH_FIELD(f, activeImage);
        ASH_FIELD(f, buttonAbility);
    }

    void SetIcon(std::shared_ptr<const ash::Sprite> sprite);
    void SetAbilityHolder(AbilityHolder* holder);
    AbilityHolder* abilityHolder() const { return _abilityHolder.Get(); }

    /// The gauge fill for a timer of a phase of `length` seconds: full at the start, empty at the end; a
    /// phase of no length shows empty.
    static float GaugeFill(float timer, float length);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    ash::Ref<AbilityHolder> _abilityHolder;
};

}  // namespace Kestrune
