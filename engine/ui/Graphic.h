#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec4.hpp>

namespace ash {

class UIFont;

/// What a graphic draws with, besides its rectangle.
struct UIDrawContext {
    /// Transparency of the canvas groups above it, 0..1.
    float alpha = 1.f;
    /// Canvas units to the batch's space: screen pixels per unit on screen-space canvases, 1 on world-space ones.
    float toScreen = 1.f;
    /// The font text is laid out with; nullptr when the interface has none (text then draws nothing).
    UIFont* font = nullptr;
};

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

    /// Appends this graphic's triangles to the batch the canvas began with Texture().
    virtual void Draw(UIDrawList& list, const Rect& rect, const UIDrawContext& context) const = 0;
    /// The texture the geometry samples; plain colour by default.
    virtual UITexture Texture() const { return {}; }
    /// A colour the button or a tween sets on top of `color` (multiplied).
    glm::vec4 tint{1.f};
};

}  // namespace ash
