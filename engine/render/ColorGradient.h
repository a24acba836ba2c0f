#pragma once
#include "engine/scene/ComponentTraits.h"

#include <glm/vec4.hpp>

#include <initializer_list>
#include <vector>

namespace ash {

struct GradientKey {
    ASH_REFLECT_RECORD(GradientKey)
    /// Position along the gradient, 0..1.
    float time = 0.f;
    glm::vec4 color{1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, time);
        ASH_FIELD(f, color);
    }
};

/// Colours along 0..1, blended linearly between neighbouring keys (alpha included) and held flat before the
/// first key and after the last. Keys may be listed in any order. No key: plain opaque white.
struct ColorGradient {
    ASH_REFLECT_RECORD(ColorGradient)
    std::vector<GradientKey> keys;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, keys);
    }

    ColorGradient() = default;
    ColorGradient(std::initializer_list<GradientKey> k) : keys(k) {}
    /// From `from` at 0 to `to` at 1.
    static ColorGradient Between(glm::vec4 from, glm::vec4 to) { return {{0.f, from}, {1.f, to}}; }

    glm::vec4 Evaluate(float t) const;
};

}  // namespace ash
