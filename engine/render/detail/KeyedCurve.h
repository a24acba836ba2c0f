#pragma once
// The key search shared by gradients and value curves: the nearest keys at or before and at or after `t`,
// whatever order the keys are listed in (authored data is not trusted to be sorted).
#include <glm/common.hpp>

#include <span>

namespace ash::detail {

template <class Key, class Value, class GetValue>
Value EvaluateKeys(std::span<const Key> keys, float t, Value none, GetValue value) {
    if (keys.empty()) return none;
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return value(*after);
    if (!after) return value(*before);
    const float span = after->time - before->time;
    if (span <= 0.f) return value(*before);
    return glm::mix(value(*before), value(*after), (t - before->time) / span);
}

}  // namespace ash::detail
