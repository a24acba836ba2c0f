/*
 * Delegates gradient evaluation to the shared keyed-curve code, supplying opaque white as the
 * fallback.
 */
#include "engine/render/ColorGradient.h"

#include "engine/render/detail/KeyedCurve.h"

namespace ash {

glm::vec4 ColorGradient::Evaluate(float t) const {
    return detail::EvaluateKeys<GradientKey>(keys, t, glm::vec4(1.f), [](const GradientKey& k) { return k.color; });
}

}  // namespace ash
