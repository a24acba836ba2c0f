#pragma once
#include "engine/core/Ref.h"
#include "game/base/VXBehaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace ash {
class Animator;
struct Collision;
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
    /// How much higher than a body it touches a monster must stand to be on that body's head, metres
    /// (neighbours on a ramp differ by less), and how fast it then slides off, m/s.
    static constexpr float ON_HEAD_HEIGHT = 0.5f;
    static constexpr float SLIDE_OFF_SPEED = 3.f;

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

    /// Moves by `direction` at the current speed for one physics step, plus `extra` metres.
    void MovePosition(glm::vec3 direction, glm::vec3 extra = glm::vec3(0.f));
    void SteerRotation(glm::vec3 panDirection);
    /// `current` turned towards `direction` by at most `maxDegrees` (pure: the turn of one step).
    static glm::quat TurnTowards(glm::quat current, glm::vec3 direction, float maxDegrees);
    /// Caps the sideways speed of a dynamic body at MAX_PUSH_SPEED; the fall is left alone.
    static void LimitPush(ash::RigidBody& rb);
    /// Ground direction in which a monster at `self` slides off a body at `below` it stands on, or zero when
    /// it does not stand on it; straight on top it slides along its own `forward`.
    static glm::vec3 SlideOffDirection(glm::vec3 self, glm::vec3 below, glm::vec3 forward);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnAfterUpdate() override;
    void OnCollisionEnter(const ash::Collision& collision) override;
    void OnCollisionExit(const ash::Collision& collision) override;

private:
    /// The slide of this step off the bodies this monster stands on, metres.
    glm::vec3 SlideOff() const;

    ash::Ref<ash::Animator> _animator;
    ash::Ref<ash::RigidBody> _rb;
    float _baseSpeed = 10.f;
    float _boostDuration = 0.f;
    glm::vec3 _movementInputDirection{0.f};
    /// Monsters only: a body standing on another's head would stay there, each out of the other's blows.
    bool _slidesOffBodies = false;
    /// The damageable bodies touching this one (a few at most; more are not tracked).
    std::array<ash::Ref<ash::RigidBody>, 4> _touching;
};

}  // namespace Kestrune
