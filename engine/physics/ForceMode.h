#pragma once

namespace ash {

/// How RigidBody::AddForce interprets its vector.
enum class ForceMode {
    Force,           ///< newtons, applied over the next step (scaled by the step, divided by the mass)
    Acceleration,    ///< m/s², applied over the next step, whatever the mass
    Impulse,         ///< N·s, changes the velocity at once by impulse / mass
    VelocityChange,  ///< m/s, changes the velocity at once, whatever the mass
};

}  // namespace ash
