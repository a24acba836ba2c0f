#pragma once
// Procedural clips for rigs of primitive parts: keyframed curves on named child nodes' local position,
// rotation (Euler degrees) and scale, plus key-frame events that call a method by name.
#include "engine/scene/TypeInfo.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

enum class AnimProperty : uint8_t { LocalPosition, LocalRotation, LocalScale };

enum class Interpolation : uint8_t {
    Step,    ///< holds each key until the next
    Linear,
    Smooth,  ///< cubic through the keys, flat at the first and last key
};

struct Keyframe {
    float time = 0.f;  // seconds from the clip's start
    glm::vec3 value{0.f};
};

/// One animated property of one node. Keys are sorted by time.
struct AnimCurve {
    /// Node path below the animator's node ("Body/ArmL"); empty for the animator's own node.
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;

    /// The value at `time` seconds; before the first / after the last key, that key's value.
    glm::vec3 Sample(float time) const;
};

/// Calls `method` on the behaviours of the animator's node when playback passes `time`.
struct AnimEvent {
    float time = 0.f;
    std::string method;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds; always above 0
    bool loop = true;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time, all within [0, length]
};

}  // namespace ash
