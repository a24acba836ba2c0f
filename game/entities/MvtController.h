#pragma once
#include "engine/core/Ref.h"
#include "game/base/VXBehaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ash {
class Animator;
class RigidBody;
}  // namespace ash

namespace Kestrune {

/// Moves one steered body (a ghost or a monster, under the player or an AI): during play it moves the
/// physics body along the given direction at `speedPlayer` and turns it towards that direction by at most
/// `SPEED_ROTATION` degrees per physics step; it runs timed speed boosts and sets the walk and run flags of
/// the body's animator.
class MvtController : public VXBehaviour {
    ASH_COMPONENT(MvtController)

    static constexpr float STOPPED_SQUARED = 1e-10f;
    /// Fastest sideways speed, m/s, that pushes (a blast, a body squeezed against a wall by a kinematic
    /// flyer) may give a steered body; the body walks by moves, so this never slows its own steps.
    static constexpr float MAX_PUSH_SPEED = 5.f;

    float SPEED_ROTATION = 25.f;
    float speedPlayer = 10.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, SPEED_ROTATION);
        ASH_FIELD(f, speedPlayer);
    }

    /// The body is simulated (not kinematic).
    void Reset();
    void InputMove(glm::vec3 movementInput) { _movementInputDirection = movementInput; }
    glm::vec3 MovementInput() const { return _movementInputDirection; }
    /// Multiplies the current speed for `duration` seconds; a boost during a boost multiplies again and
    /// restarts the timer, and its end restores the speed from before the first.
    void BoostSpeed(float multiplier, float duration);
    bool IsBoosted() const { return _boostDuration > 0.f; }
    float BaseSpeed() const { return _baseSpeed; }

    void MovePosition(glm::vec3 direction);
    void SteerRotation(glm::vec3 panDirection);
    /// `current` turned towards `direction` by at most `maxDegrees` (pure: the turn of one step).
    static glm::quat TurnTowards(glm::quat current, glm::vec3 direction, float maxDegrees);
    /// Caps the sideways speed of a dynamic body at MAX_PUSH_SPEED; the fall is left alone.
    static void LimitPush(ash::RigidBody& rb);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnAfterUpdate() override;

private:
    ash::Ref<ash::Animator> _animator;
    ash::Ref<ash::RigidBody> _rb;
    float _baseSpeed = 10.f;
    float _boostDuration = 0.f;
    glm::vec3 _movementInputDirection{0.f};
};

}  // namespace Kestrune
