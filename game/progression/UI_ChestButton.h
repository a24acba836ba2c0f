#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The button under one chest of the chest room: its first child is its content (label, video icon), hidden
/// once the chest is open.
class UI_ChestButton : public VXBehaviour {
    ASH_COMPONENT(UI_ChestButton)

    /// Shown when opening this chest costs a rewarded video.
    ash::Ref<ash::Node> _videoImage;
    ash::Event<> OnClick;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _videoImage);
    }

    void ShowVideoIcon(bool show);
    /// Shows or hides the content; a hidden button takes no clicks.
    void Enable(bool enable);
    bool IsEnabled() const { return _enabled; }
    ash::Button* GetButton() const { return _button.Get(); }

protected:
    void OnCreate() override;

private:
    ash::Ref<ash::Button> _button;
    bool _enabled = true;
};

}  // namespace Kestrune
