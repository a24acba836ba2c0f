#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/vec4.hpp>

namespace ash {

/// The scene's sun: a directional light shining along its node's forward (+Z), with the scene's ambient
/// light. The render system uses the first enabled light on an active node (one light per scene).
class Light final : public Component {
    ASH_COMPONENT(Light)

    glm::vec4 color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    /// Light that reaches every surface from all sides.
    glm::vec4 ambientColor{0.35f, 0.35f, 0.4f, 1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, color);
        ASH_FIELD(f, intensity);
        ASH_FIELD(f, ambientColor);
    }

    /// The light as the renderer takes it, from the fields and the node's rotation now.
    Lighting ToLighting() const;
};

}  // namespace ash
