/*
 * Gives each movement and turning axis its own bit, and supplies the operators a scoped enum lacks
 * for combining and testing them.
 */
#pragma once
#include <cstdint>

namespace ash {

/// Axes a rigid body may not move along or turn about, in world space. Combine with |.
enum class RigidBodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return RigidBodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return RigidBodyConstraints(uint32_t(a) & uint32_t(b));
}
// True when at least one bit is shared, not necessarily all: FreezePositionX (1) against
// FreezePosition (1 + 2 + 4 = 7) leaves 1, so true. None on either side gives false.
constexpr bool HasAny(RigidBodyConstraints set, RigidBodyConstraints flags) { return (uint32_t(set) & uint32_t(flags)) != 0; }

}  // namespace ash
