#pragma once

namespace ash {
class Node;
}  // namespace ash

namespace Kestrune {

/// Free ghosts float at one height over the ground below them. Thrown out of a body that stood on a deck, a
/// crate or another monster's back, a ghost drifts back down to it: one left hanging higher flies over the
/// blows and shots aimed at ghosts, and a level whose last ghost hangs there never ends.
struct GhostHover {
    /// Metres over the ground, from the ghost's origin.
    static constexpr float HEIGHT = 0.2f;
    /// How fast a ghost sinks back to that height, m/s.
    static constexpr float SETTLE_SPEED = 2.f;
    /// How far below the ghost ground is looked for, metres.
    static constexpr float PROBE = 12.f;
    /// How far below a slab's top the ghost's origin must be for the ghost to count as stuck in it, metres.
    static constexpr float BURIED_DEPTH = 0.3f;

    /// The vertical speed that takes a ghost `above` metres over its hover height back down to it (zero at
    /// or below it: a ghost never rises on its own).
    static float SettleSpeed(float above);
    /// Sinks the free ghost on `ghost` (its dynamic body) back to its hover height over the ground under it.
    /// False, changing nothing, when there is no ground under it (a gap) or it is stuck in a slab.
    static bool Settle(ash::Node& ghost);
    /// Stops the ghost on `ghost` sinking (a settling it was in when it entered a body it has now left).
    static void KeepHeight(ash::Node& ghost);
};

}  // namespace Kestrune
