#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A sign that keeps its back to the camera, turning about the vertical only: its front (-Z) faces the
/// viewer while it stays upright.
class TurnToCam : public VXBehaviour {
    ASH_COMPONENT(TurnToCam)

    template <class F>
    static void Reflect(F&) {}

protected:
    void OnUpdate() override;
};

}  // namespace Kestrune
