#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/vec4.hpp>

namespace ash {

/// Draws a coloured silhouette around every mesh renderer and skinned mesh renderer on its node and below
/// (an outline further down the tree takes over its own subtree), while enabled on an active node. The
/// outline is `width` pixels wide, drawn only outside the outlined bodies, and hidden behind whatever is in
/// front of them. The colour is read every frame, so game code may animate it (ColorGradient::Evaluate over
/// time); its alpha blends the outline over the scene, and 0 hides it.
class Outline final : public Component {
    ASH_COMPONENT(Outline)

    glm::vec4 color{1.f, 0.8f, 0.1f, 1.f};
    /// Pixels of the output drawn into.
    float width = 4.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, color);
        ASH_FIELD(f, width);
    }

    void SetColor(glm::vec4 c) { color = c; }
};

}  // namespace ash
