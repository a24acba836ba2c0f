#pragma once
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <vector>

namespace ash {

/// A sprite (or a plain colour) stretched over the rectangle, optionally partly filled.
class UIImage : public Graphic {
    ASH_COMPONENT(UIImage)
    Asset<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    /// Shrinks the drawn rectangle to the sprite's aspect ratio, centred.
    bool preserveAspect = false;

    template <class F>
    static void Reflect(F& f) {
        Graphic::Reflect(f);
        ASH_FIELD(f, sprite);
        ASH_FIELD(f, fillMethod);
        ASH_FIELD(f, fillOrigin);
        ASH_FIELD(f, fillAmount);
        ASH_FIELD(f, fillClockwise);
        ASH_FIELD(f, preserveAspect);
    }

    void SetSprite(std::shared_ptr<const Sprite> s) {
        sprite.path = s ? s->name : std::string();
        sprite.asset = std::move(s);
    }
    /// The rectangle actually covered inside `rect` (after preserveAspect).
    Rect DrawnRect(const Rect& rect) const;
    UITexture Texture() const override;
    void Draw(UIDrawList& list, const Rect& rect, const UIDrawContext& context) const override;

private:
    mutable std::vector<FillVertex> _scratch;
};

}  // namespace ash
