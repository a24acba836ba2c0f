#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A plain coin counter: its text shows the wallet's balance after every change, and whenever it is shown.
class Coin : public VXBehaviour {
    ASH_COMPONENT(Coin)

    ash::Ref<ash::UIText> _tCoin;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _tCoin);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Listen();
    void Show();

    bool _listening = false;
};

}  // namespace Kestrune
