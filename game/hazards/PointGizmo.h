#pragma once
#include "engine/scene/Node.h"
#include "engine/core/Ref.h"
#include "engine/input/Keys.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec4.hpp>

namespace Kestrune {

/// A layout marker (a whirlwind's path point, a drop zone): in development builds a solid sphere of
/// `_radius` in `_color` at its position, drawn while SHOW_KEY is held; a store build draws nothing and adds
/// nothing to the scene.
class PointGizmo : public VXBehaviour {
    ASH_COMPONENT(PointGizmo)

    static constexpr const char* VISUAL_NAME = "Gizmo";
    static constexpr ash::Key SHOW_KEY = ash::Key::F3;

    float _radius = 0.5f;
    glm::vec4 _color{1.f, 0.f, 0.f, 1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _radius);
        ASH_FIELD(f, _color);
    }

    /// True when this build draws the markers.
    static bool Draws();
    /// The sphere, once made (development builds with a valid radius only).
    ash::Node* Visual() const { return _visual.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    ash::Ref<ash::Node> _visual;
};

}  // namespace Kestrune
