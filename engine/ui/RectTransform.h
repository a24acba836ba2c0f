#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace ash {

/// An axis-aligned rectangle in canvas units, y up, min corner + size.
struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const Rect&) const = default;
};

/// The layout of a user-interface node inside its parent's rectangle: anchors (fractions of the parent),
/// a pivot (fraction of its own size), an offset of the pivot from the anchors and a size delta added to the
/// anchors' span. Anchors together (min == max) give a fixed-size box; apart, the box stretches.
class RectTransform : public Component {
    ASH_COMPONENT(RectTransform)
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, anchorMin);
        ASH_FIELD(f, anchorMax);
        ASH_FIELD(f, pivot);
        ASH_FIELD(f, anchoredPosition);
        ASH_FIELD(f, sizeDelta);
    }

    /// Fills the parent (anchors 0..1, no offsets).
    void Stretch() {
        anchorMin = {0.f, 0.f};
        anchorMax = {1.f, 1.f};
        sizeDelta = {0.f, 0.f};
        anchoredPosition = {0.f, 0.f};
    }
    /// This rectangle given its parent's (pure layout maths; the node's scale is not applied here).
    Rect Layout(const Rect& parent) const;
    /// The rectangle computed by the last layout pass of the canvas, in canvas units.
    const Rect& WorldRect() const { return _rect; }
    void SetWorldRect(const Rect& r) { _rect = r; }

private:
    Rect _rect;
};

}  // namespace ash
