#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIImage.h"

namespace Kestrune::GameUtils {

/// An on/off box: a tap on the button of its node flips it; its check mark shows the state.
class Toggle : public ash::Behaviour {
    ASH_COMPONENT(Toggle)

public:
    ash::Ref<ash::UIImage> checkmark;
    ash::Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the state without raising onValueChanged (a panel showing stored values).
    void SetIsOnWithoutNotify(bool on);
    void SetIsOn(bool on);

protected:
    void OnCreate() override;

private:
    bool _isOn = false;
};

}  // namespace Kestrune::GameUtils
