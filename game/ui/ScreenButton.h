#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/base/VXBehaviour.h"

#include <string>

namespace Kestrune {

/// A button that opens one of the progression screens ("achievements", "skins") from the menu it sits on.
class ScreenButton : public VXBehaviour {
    ASH_COMPONENT(ScreenButton)

    ash::Ref<ash::Button> button;
    std::string screen;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, button);
        ASH_FIELD(f, screen);
    }

protected:
    void OnStart() override;
};

}  // namespace Kestrune
