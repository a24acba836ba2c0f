#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/PlayerMultiInfo.h"

#include <glm/vec3.hpp>

namespace ash {
class UIImage;
class UIText;
}  // namespace ash

namespace Kestrune {

/// The floating name tag over a ghost or a monster: a flag and a handle on a world-space panel, the first
/// child of this node. Showing pops the panel from nothing to its authored scale; hiding shrinks it away.
class PlayerMulti : public VXBehaviour {
    ASH_COMPONENT(PlayerMulti)

    static constexpr float POP_DURATION = 0.25f;

    ash::Ref<ash::UIImage> _flagImage;
    ash::Ref<ash::UIText> _pseudoText;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _flagImage);
        ASH_FIELD(f, _pseudoText);
    }

    /// Shows `info`, restarting the pop from zero when the tag is already visible.
    void Show(const PlayerMultiInfo& info);
    void Hide();
    bool IsShown() const { return _shown; }
    ash::Node* Panel() const { return _canvas.Get(); }

protected:
    void OnCreate() override;

private:
    ash::Ref<ash::Node> _canvas;
    glm::vec3 _startScale{1.f};
    bool _shown = false;
};

}  // namespace Kestrune

#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
