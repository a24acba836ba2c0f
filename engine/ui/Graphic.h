#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec4.hpp>

namespace ash {

/// Something drawn by a canvas: a colour, whether it catches the pointer, and its geometry. The canvas calls
/// Draw with the rectangle from the layout pass and the group transparency above it.
class Graphic : public Component {
    ASH_ABSTRACT_COMPONENT(Graphic)
    glm::vec4 color{1.f};
    /// Catches (and blocks) the pointer over its rectangle.
    bool raycastTarget = true;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, color);
        ASH_FIELD(f, raycastTarget);
    }

    /// Appends this graphic's triangles. `toScreen` maps canvas units to the batch's space.
    virtual void Draw(UIDrawList& list, const Rect& rect, float alpha, float toScreen) const = 0;
    /// The texture the geometry samples (a sprite id), 0 for plain colour.
    virtual uint64_t Texture() const { return 0; }
    /// A colour the button or a tween sets on top of `color` (multiplied).
    glm::vec4 tint{1.f};
};

}  // namespace ash
