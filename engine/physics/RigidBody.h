#pragma once
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBodyConstraints.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ash {

namespace detail {
struct BodyProxy;
class WorldImpl;
}  // namespace detail

/// Makes its node a simulated body. Its shape is the union of the colliders on its node and below (down to
/// the next RigidBody); its centre of mass and inertia follow from them, the mass being shared by volume.
/// A dynamic body moves under gravity, forces and contacts, and writes its pose into its node after each
/// step; a kinematic body moves only when told (MovePosition/MoveRotation or by moving its node) and pushes
/// dynamic bodies without being pushed. Moving the node by code teleports the body at the next step.
/// Settings are kept while the component is disabled and apply again when it is enabled.
class RigidBody final : public Component {
    ASH_COMPONENT(RigidBody)

    /// Stands for "no limit" in SetMaxDepenetrationVelocity.
    static constexpr float kUnlimited = 3.0e38f;

    RigidBody() = default;
    /// Copies the settings and velocities; the copy joins a world when it is enabled.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    /// Kilograms; values that are not positive and finite are logged and ignored. Default 1.
    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    bool IsKinematic() const { return _isKinematic; }
    /// Switching either way stops the body.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Exponential decay rate of the velocity, per second (0: none; 1: about 63% lost per second). Default 0.
    float Drag() const { return _drag; }
    void SetDrag(float perSecond);
    /// The same for the angular velocity. Default 0.05.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float perSecond);
    RigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidBodyConstraints constraints);
    /// Largest speed, in m/s, at which contacts push the body out of an overlap. kUnlimited by default.
    float MaxDepenetrationVelocity() const { return _maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float metresPerSecond);
    /// Below this linear (m/s) and angular (rad/s) speed for 2 s, the body falls asleep. 0 keeps it awake.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    /// Linear velocity of the centre of mass, m/s, world space.
    glm::vec3 Velocity() const;
    /// Frozen axes stay at zero. Ignored by kinematic bodies. Wakes the body.
    void SetVelocity(glm::vec3 velocity);
    /// rad/s, world space.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    /// Velocity of a world point moving with the body (m/s).
    glm::vec3 PointVelocity(glm::vec3 worldPoint) const;

    /// Pose of the node as simulated (equal to the node's world pose after each step).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 WorldCenterOfMass() const;

    /// Moves the body to a world position during the next step, stopping against static and kinematic
    /// colliders on the way (and sliding along them); a kinematic body pushes dynamic bodies it meets, a
    /// dynamic body keeps its own velocity. The last call before a step wins.
    void MovePosition(glm::vec3 position);
    /// Turns the body to a world rotation during the next step (a kinematic body turning pushes dynamic ones).
    /// The turn is not swept: a dynamic body turned into a wall is pushed out by its contacts, a kinematic one
    /// goes through static geometry.
    void MoveRotation(glm::quat rotation);

    /// Pushes through the centre of mass. Force and Acceleration act over the next step; Impulse and
    /// VelocityChange change the velocity at once. No effect on kinematic bodies.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also turns the body.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// N·m (or rad/s² and rad/s for the mass-independent modes), world space.
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// A blast at `centre`: pushes the body away from the centre with `power` × (1 − distance / radius), the
    /// distance measured to the body's centre of mass; nothing at or beyond `radius` (or when it is not
    /// positive). `upwardsModifier` metres lowers the point the push seems to come from, which lifts the
    /// body more.
    void AddExplosion(float power, glm::vec3 centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    template <class F>
    static void Reflect(F& f) {
        f.Add("mass", &RigidBody::_mass);
        f.Add("isKinematic", &RigidBody::_isKinematic);
        f.Add("useGravity", &RigidBody::_useGravity);
        f.Add("drag", &RigidBody::_drag);
        f.Add("angularDrag", &RigidBody::_angularDrag);
        f.Add("constraints", &RigidBody::_constraints);
        f.Add("maxDepenetrationVelocity", &RigidBody::_maxDepenetrationVelocity);
        f.Add("sleepThreshold", &RigidBody::_sleepThreshold);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;

    void SettingsChanged();

    detail::BodyProxy* _proxy = nullptr;  // set while registered in a world
    float _mass = 1.f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;
    float _maxDepenetrationVelocity = kUnlimited;
    float _sleepThreshold = 0.1f;
    // Velocities and pose while not simulated (no world, or disabled); the world's copy is the truth otherwise.
    glm::vec3 _velocity{0.f};
    glm::vec3 _angularVelocity{0.f};
};

}  // namespace ash
