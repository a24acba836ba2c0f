#pragma once
#include "engine/core/Handle.h"
#include "engine/tween/InlineFunction.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace ash {

class Node;
class Object;

/// How a tween with more than one loop plays its next loop.
enum class LoopType : uint8_t {
    Restart,      ///< jumps back to the start value and plays again
    Yoyo,         ///< plays backwards, then forwards again, ...
    Incremental,  ///< each loop continues from where the last one ended (start + n * change)
};

/// Which clock advances a tween.
enum class TweenClock : uint8_t {
    Game,      ///< scaled game time, stepped once per frame (stops at time scale 0)
    Unscaled,  ///< real time, stepped once per frame (runs while the game is paused)
    Fixed,     ///< the fixed physics step; for tweens that drive bodies
};

/// Identifies a tween or sequence in its system: slot index + 1 (so zero is none) and the slot's generation
/// when it was made. A finished or killed tween's id never names a later tween in the same slot.
struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    constexpr bool IsNull() const { return slot == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

using TweenCallback = InlineFunction<void()>;
/// A custom easing curve: normalised time in [0, 1] to progress (0 at the start, 1 at the end).
using EaseCurve = InlineFunction<float(float)>;

/// Routes position and rotation tweens of nodes that carry a physics body through that body (a kinematic
/// move the physics step carries out) instead of writing the transform. Filled in by whoever wires physics
/// to tweens; any null member means "no body", and the transform is written.
struct BodyMover {
    /// The body on `node` that should carry moves, or nullptr. Called once when a tween starts.
    Object* (*findBody)(Node& node) = nullptr;
    void (*movePosition)(Object& body, glm::vec3 worldPosition) = nullptr;
    void (*moveRotation)(Object& body, glm::quat worldRotation) = nullptr;
};

/// Bit mask of the axes a move tween drives; the others are left to whoever else moves the node.
enum AxisMask : uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisAll = 7 };

}  // namespace ash
