/*
 * Evaluates a curve through the shared key search, with 1 for no keys.
 */
#include "engine/render/ValueCurve.h"

#include "engine/render/detail/KeyedCurve.h"

namespace ash {

float ValueCurve::Evaluate(float t) const {
    return detail::EvaluateKeys<CurveKey>(keys, t, 1.f, [](const CurveKey& k) { return k.value; });
}

}  // namespace ash
