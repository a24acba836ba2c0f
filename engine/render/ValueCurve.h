#pragma once
#include "engine/scene/ComponentTraits.h"

#include <initializer_list>
#include <vector>

namespace ash {

struct CurveKey {
    ASH_REFLECT_RECORD(CurveKey)
    /// Position along the curve, 0..1.
    float time = 0.f;
    float value = 1.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, time);
        ASH_FIELD(f, value);
    }
};

/// A number along 0..1, interpolated linearly between neighbouring keys and held flat before the first key
/// and after the last. Keys may be listed in any order. No key: 1 everywhere (a multiplier that changes
/// nothing).
struct ValueCurve {
    ASH_REFLECT_RECORD(ValueCurve)
    std::vector<CurveKey> keys;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, keys);
    }

    ValueCurve() = default;
    ValueCurve(std::initializer_list<CurveKey> k) : keys(k) {}
    /// From `from` at 0 to `to` at 1.
    static ValueCurve Linear(float from, float to) { return {{0.f, from}, {1.f, to}}; }

    float Evaluate(float t) const;
};

}  // namespace ash
