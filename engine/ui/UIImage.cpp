/*
 * Turns an image into tinted triangles: the rectangle is fitted to the sprite's aspect ratio,
 * BuildFill writes the filled part into a reused buffer, and its vertices go to the draw list in
 * threes. Draw adds to the current batch, so the caller begins one with Texture() first.
 */
#include "engine/ui/UIImage.h"

namespace ash {

Rect UIImage::DrawnRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || rect.size.y <= 0.f) return rect;
    const float want = sprite->Aspect();
    const float have = rect.size.x / rect.size.y;
    Rect r = rect;
    // A square sprite in a 200 by 100 box has want 1 and have 2, so the width becomes 100 and
    // min.x moves by 50.
    if (have > want) {
        r.size.x = rect.size.y * want;
        r.min.x += (rect.size.x - r.size.x) * 0.5f;
    } else {
        r.size.y = rect.size.x / want;
        r.min.y += (rect.size.y - r.size.y) * 0.5f;
    }
    return r;
}

UITexture UIImage::Texture() const {
    if (!sprite) return {};
    return UITexture{sprite->id, sprite.asset, false};
}

void UIImage::Draw(UIDrawList& list, const Rect& rect, const UIDrawContext& context) const {
    glm::vec4 c = color * tint;
    c.a *= context.alpha;
    if (c.a <= 0.f) return;
    const Rect drawn = DrawnRect(rect);
    _scratch.clear();
    BuildFill(drawn, Rect{{0.f, 0.f}, {1.f, 1.f}}, FillSettings{fillMethod, fillOrigin, fillAmount, fillClockwise},
              _scratch);
    for (size_t i = 0; i + 2 < _scratch.size(); i += 3) {
        auto v = [&](const FillVertex& f) { return UIDrawList::Vertex{f.position * context.toScreen, f.uv, c}; };
        list.Triangle(v(_scratch[i]), v(_scratch[i + 1]), v(_scratch[i + 2]));
    }
}

}  // namespace ash
