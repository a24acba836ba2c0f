#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/core/AMenu.h"

namespace Kestrune {

/// The screen of a lost level: retry goes home through an interstitial, where the same level is built again.
class MenuLose : public AMenu {
    ASH_COMPONENT(MenuLose)

    ash::Ref<ash::Button> bRetry;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bRetry);
    }

    void Retry();

protected:
    void OnCreate() override;
};

}  // namespace Kestrune
