#pragma once
// Ready-made tweens for the engine's colour and fill holders, written against the members they share rather
// than their headers, so this facility does not depend on the renderer or the UI toolkit:
//   - material-like types with MainColor() / SetMainColor(c) and GetColor(name, fallback) / SetColor(name, c),
//     owned by a renderer component (the tween's lifetime);
//   - UI graphics: components with a public `color` field, and images with a public `fillAmount`.
// Each tween is keyed by the material's or component's address: Kill it with tweens.KillKey(&thing).
#include "engine/tween/TweenSystem.h"

#include <string>

namespace ash {

/// Main colour of `material`, which lives as long as `owner` (its renderer).
template <class M>
Tween TweenMainColor(TweenSystem& tweens, M& material, const Object& owner, glm::vec4 color, float duration) {
    M* m = &material;
    return tweens.ColorOf(
        m, owner, [m] { return glm::vec4(m->MainColor()); }, [m](const glm::vec4& c) { m->SetMainColor(c); }, color,
        duration);
}

/// Alpha of the main colour.
template <class M>
Tween FadeMainColor(TweenSystem& tweens, M& material, const Object& owner, float alpha, float duration) {
    M* m = &material;
    return tweens.FadeOf(
        m, owner, [m] { return glm::vec4(m->MainColor()); }, [m](const glm::vec4& c) { m->SetMainColor(c); }, alpha,
        duration);
}

/// A named colour property ("emissionColor"); a property the material lacks starts from opaque black.
template <class M>
Tween TweenNamedColor(TweenSystem& tweens, M& material, std::string name, const Object& owner, glm::vec4 color,
                      float duration) {
    M* m = &material;
    return tweens.ColorOf(
        m, owner, [m, name] { return glm::vec4(m->GetColor(name, glm::vec4(0.f, 0.f, 0.f, 1.f))); },
        [m, name](const glm::vec4& c) { m->SetColor(name, c); }, color, duration);
}

/// Colour of a UI graphic (a component with a public `color`).
template <class G>
Tween TweenGraphicColor(TweenSystem& tweens, G& graphic, glm::vec4 color, float duration) {
    G* g = &graphic;
    return tweens.ColorOf(
        g, graphic, [g] { return glm::vec4(g->color); }, [g](const glm::vec4& c) { g->color = c; }, color, duration);
}

template <class G>
Tween FadeGraphic(TweenSystem& tweens, G& graphic, float alpha, float duration) {
    G* g = &graphic;
    return tweens.FadeOf(
        g, graphic, [g] { return glm::vec4(g->color); }, [g](const glm::vec4& c) { g->color = c; }, alpha, duration);
}

/// Fill amount of a UI image (a component with a public `fillAmount`).
template <class I>
Tween TweenFillAmount(TweenSystem& tweens, I& image, float value, float duration) {
    I* im = &image;
    return tweens.FloatOf(
        im, image, [im] { return im->fillAmount; }, [im](float v) { im->fillAmount = v; }, value, duration);
}

}  // namespace ash
