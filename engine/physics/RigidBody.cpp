/*
 * Holds a body's settings and gives access to its motion, which lives in one of two places: the
 * Bullet body behind _proxy while registered with a world, otherwise the component's own velocity
 * fields and the node's pose. Setting changes are stored first and then announced through
 * SettingsChanged, which does nothing without a proxy. Velocity and force calls refuse non-finite
 * input and kinematic bodies, then act on the Bullet body or on the stored starting velocity.
 * Calls that depend on pose or centre of mass obtain the Bullet body through Built instead of
 * reading the proxy directly.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace ash {
namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zeroes each component whose flag is set and keeps the others: (3, 1, 2) with only the x flag set
// becomes (0, 1, 2). The three flags must be passed in x, y, z order.
glm::vec3 Mask(glm::vec3 v, RigidBodyConstraints constraints, RigidBodyConstraints x, RigidBodyConstraints y,
               RigidBodyConstraints z) {
    return glm::vec3(HasAny(constraints, x) ? 0.f : v.x, HasAny(constraints, y) ? 0.f : v.y,
                     HasAny(constraints, z) ? 0.f : v.z);
}

glm::vec3 MaskLinear(glm::vec3 v, RigidBodyConstraints c) {
    return Mask(v, c, RigidBodyConstraints::FreezePositionX, RigidBodyConstraints::FreezePositionY,
                RigidBodyConstraints::FreezePositionZ);
}

glm::vec3 MaskAngular(glm::vec3 v, RigidBodyConstraints c) {
    return Mask(v, c, RigidBodyConstraints::FreezeRotationX, RigidBodyConstraints::FreezeRotationY,
                RigidBodyConstraints::FreezeRotationZ);
}

// Refuses vectors that would poison the simulation (one NaN spreads through every body it touches).
bool Usable(glm::vec3 v, const RigidBody& body, const char* what) {
    if (Finite(v)) return true;
    ASH_LOG_ERROR("physics", "{} on body '{}' is not finite; ignored", what, body.GetNode().Name());
    return false;
}

}  // namespace

// Velocities are read through the accessors, so copying a simulated body takes its current motion
// and not the stored fields. _proxy is left out on purpose: the registration belongs to the
// original, and the copy gets its own when enabled.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      _mass(other._mass),
      _isKinematic(other._isKinematic),
      _useGravity(other._useGravity),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _constraints(other._constraints),
      _maxDepenetrationVelocity(other._maxDepenetrationVelocity),
      _sleepThreshold(other._sleepThreshold),
      _velocity(other.Velocity()),
      _angularVelocity(other.AngularVelocity()) {}

RigidBody::~RigidBody() {
    // The scene disables a component before freeing it; this only guards direct deletion of a live one.
    if (_proxy) detail::WorldImpl::Of(*_proxy).Unregister(*this);
}

void RigidBody::OnEnable() {
    // Without a scene or a world in it the body simply stays unsimulated, and the methods below
    // fall back to the stored fields and the node.
    if (Scene* scene = GetScene())
        if (PhysicsWorld* world = PhysicsWorld::Of(*scene)) world->Impl().Register(*this);
}

void RigidBody::OnDisable() {
    if (_proxy) detail::WorldImpl::Of(*_proxy).Unregister(*this);
}

void RigidBody::SettingsChanged() {
    if (_proxy) detail::WorldImpl::Of(*_proxy).SettingsChanged(*this);
}

void RigidBody::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false. Infinity
    // needs the separate test. The old mass is kept because AddForce divides by it.
    if (!(kilograms > 0.f) || !std::isfinite(kilograms)) {
        ASH_LOG_ERROR("physics", "mass {} for body '{}' is not a positive number; kept {}", kilograms,
                      GetNode().Name(), _mass);
        return;
    }
    _mass = kilograms;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // An unsimulated body drops its stored velocities on a switch in either direction, so it later
    // starts from rest. For a registered body the change is left to the world through
    // SettingsChanged.
    if (!_proxy) {
        _velocity = glm::vec3(0.f);
        _angularVelocity = glm::vec3(0.f);
    }
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    SettingsChanged();
}

void RigidBody::SetDrag(float perSecond) {
    // Negative, NaN and infinite values all end up as 0, meaning no damping: -0.5 gives 0, while
    // 0.5 is kept.
    _drag = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float perSecond) {
    _angularDrag = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
    SettingsChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    _constraints = constraints;
    SettingsChanged();
    // Frozen axes stop at once rather than drifting on with the velocity they had.
    if (_proxy) {
        // Writing the current velocity back sends it through the axis masks, which read
        // _constraints, so the new value must already be stored. With FreezePositionX added, (3,
        // 0, 2) becomes (0, 0, 2).
        SetVelocity(Velocity());
        SetAngularVelocity(AngularVelocity());
    }
}

void RigidBody::SetMaxDepenetrationVelocity(float metresPerSecond) {
    // Only NaN is replaced, by kUnlimited; positive infinity passes through as a legal limit,
    // which is why this tests isnan and not isfinite. Negative values become 0.
    _maxDepenetrationVelocity = std::isnan(metresPerSecond) ? kUnlimited : std::max(0.f, metresPerSecond);
    SettingsChanged();
}

void RigidBody::SetSleepThreshold(float threshold) {
    _sleepThreshold = std::isfinite(threshold) ? std::max(0.f, threshold) : 0.f;
    SettingsChanged();
}

glm::vec3 RigidBody::Velocity() const {
    if (_proxy) return detail::ToGlm(_proxy->rb->getLinearVelocity());
    return _velocity;
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    if (!Usable(velocity, *this, "velocity") || _isKinematic) return;
    velocity = MaskLinear(velocity, _constraints);
    if (btRigidBody* rb = _proxy ? _proxy->rb.get() : nullptr) {
        rb->setLinearVelocity(detail::ToBt(velocity));
        // Bullet does not integrate a sleeping body, so a new velocity would have no effect
        // without waking it. Setting zero leaves a sleeping body asleep.
        if (velocity != glm::vec3(0.f)) rb->activate(true);
    } else {
        _velocity = velocity;
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (_proxy) return detail::ToGlm(_proxy->rb->getAngularVelocity());
    return _angularVelocity;
}

void RigidBody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (!Usable(radiansPerSecond, *this, "angular velocity") || _isKinematic) return;
    radiansPerSecond = MaskAngular(radiansPerSecond, _constraints);
    if (btRigidBody* rb = _proxy ? _proxy->rb.get() : nullptr) {
        rb->setAngularVelocity(detail::ToBt(radiansPerSecond));
        if (radiansPerSecond != glm::vec3(0.f)) rb->activate(true);
    } else {
        _angularVelocity = radiansPerSecond;
    }
}

glm::vec3 RigidBody::PointVelocity(glm::vec3 worldPoint) const {
    if (_proxy) {
        // The const_cast is needed because Built takes a mutable body, although this method only
        // reads.
        btRigidBody& rb = *detail::WorldImpl::Of(*_proxy).Built(const_cast<RigidBody&>(*this));
        // Bullet expects the point as an offset from the centre of mass, in world axes.
        return detail::ToGlm(rb.getVelocityInLocalPoint(detail::ToBt(worldPoint) - rb.getCenterOfMassPosition()));
    }
    // Rigid motion adds spin × offset to the linear velocity: a spin of (0, 2, 0) at offset (3, 0,
    // 0) adds (0, 0, -6). The node's origin stands in for the centre of mass here.
    return _velocity + glm::cross(_angularVelocity, worldPoint - GetNode().Position());
}

glm::vec3 RigidBody::Position() const {
    if (!_proxy) return GetNode().Position();
    const btRigidBody& rb = *detail::WorldImpl::Of(*_proxy).Built(const_cast<RigidBody&>(*this));
    // Bullet's transform sits at the centre of mass, so the offset in com is undone to get back to
    // the node's origin. Unrotated, with com one metre up and Bullet's origin at y = 5, the result
    // is y = 4.
    return detail::ToGlm((rb.getWorldTransform() * _proxy->com.inverse()).getOrigin());
}

glm::quat RigidBody::Rotation() const {
    if (!_proxy) return GetNode().Rotation();
    const btRigidBody& rb = *detail::WorldImpl::Of(*_proxy).Built(const_cast<RigidBody&>(*this));
    return detail::ToGlm((rb.getWorldTransform() * _proxy->com.inverse()).getRotation());
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    if (!_proxy) return GetNode().Position();
    const btRigidBody& rb = *detail::WorldImpl::Of(*_proxy).Built(const_cast<RigidBody&>(*this));
    return detail::ToGlm(rb.getCenterOfMassPosition());
}

void RigidBody::MovePosition(glm::vec3 position) {
    if (!Usable(position, *this, "move target")) return;
    if (!_proxy) {
        GetNode().SetPosition(position);
        return;
    }
    // Only the request is recorded; the Bullet transform is untouched, so Position() still gives
    // the old place right after this call. A second call replaces the pending target.
    _proxy->movePosition = true;
    _proxy->targetPosition = position;
}

void RigidBody::MoveRotation(glm::quat rotation) {
    // Usable takes three components, so w is tested separately. A quaternion of almost zero length
    // describes no rotation and is dropped.
    if (!std::isfinite(rotation.w) || !Usable(glm::vec3(rotation.x, rotation.y, rotation.z), *this, "move rotation") ||
        glm::length(rotation) < 1e-6f)
        return;
    if (!_proxy) {
        GetNode().SetRotation(rotation);
        return;
    }
    _proxy->moveRotation = true;
    _proxy->targetRotation = rotation;
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!Usable(force, *this, "force") || _isKinematic) return;
    btRigidBody* rb = _proxy ? detail::WorldImpl::Of(*_proxy).Built(*this) : nullptr;
    if (!rb) {
        // Not simulated: the instant modes still change the velocity it will start with.
        if (mode == ForceMode::Impulse) _velocity += MaskLinear(force / _mass, _constraints);
        if (mode == ForceMode::VelocityChange) _velocity += MaskLinear(force, _constraints);
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(detail::ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 4 kg is applied
            // as 12 N and yields 3 m/s² again. VelocityChange uses the same trick with an impulse.
            rb->applyCentralForce(detail::ToBt(force * _mass));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(detail::ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rb->applyCentralImpulse(detail::ToBt(force * _mass));
            break;
    }
    rb->activate(true);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (!Usable(force, *this, "force") || !Usable(worldPoint, *this, "force position") || _isKinematic) return;
    btRigidBody* rb = _proxy ? detail::WorldImpl::Of(*_proxy).Built(*this) : nullptr;
    if (!rb) {
        // With no Bullet body there is no centre of mass to measure an arm from, so the point is
        // ignored and only the linear part counts.
        AddForce(force, mode);
        return;
    }
    // The arm runs from the centre of mass to the point in world axes. Bullet derives the torque
    // as arm × force, so a push through the centre of mass causes no spin.
    const btVector3 arm = detail::ToBt(worldPoint) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(detail::ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(detail::ToBt(force * _mass), arm);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(detail::ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            rb->applyImpulse(detail::ToBt(force * _mass), arm);
            break;
    }
    rb->activate(true);
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (!Usable(torque, *this, "torque") || _isKinematic) return;
    btRigidBody* rb = _proxy ? detail::WorldImpl::Of(*_proxy).Built(*this) : nullptr;
    if (!rb) {
        // The other modes need an inertia or a step, which an unsimulated body lacks, so only a
        // direct velocity change is kept.
        if (mode == ForceMode::VelocityChange) _angularVelocity += MaskAngular(torque, _constraints);
        return;
    }
    const glm::vec3 spin = detail::ToGlm(rb->getAngularVelocity());
    const float step = GetScene() ? GetScene()->GetTime().FixedDelta() : 0.02f;
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(detail::ToBt(torque));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(detail::ToBt(torque));
            break;
        // Mass-independent: a change of angular velocity, over one step or at once.
        case ForceMode::Acceleration:
            // The step's whole gain is added at once, bypassing the inertia: 10 rad/s² with a 0.02
            // s step adds 0.2 rad/s. The frozen axes are masked by hand because setAngularVelocity
            // writes the value as given.
            rb->setAngularVelocity(detail::ToBt(spin + MaskAngular(torque * step, _constraints)));
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(detail::ToBt(spin + MaskAngular(torque, _constraints)));
            break;
    }
    rb->activate(true);
}

void RigidBody::AddExplosion(float power, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !Usable(centre, *this, "explosion centre") || !(radius > 0.f))
        return;
    const glm::vec3 mass = WorldCenterOfMass();
    const float distance = glm::length(mass - centre);
    if (distance >= radius) return;
    // Lowering the apparent source by upwardsModifier tilts the push upwards. It affects the
    // direction only; range and falloff still use the real centre.
    const glm::vec3 from = centre - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 direction = mass - from;
    const float length = glm::length(direction);
    // A body right at the apparent source has no direction to be pushed in, so it goes straight
    // up, which also avoids dividing by zero.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.f, 1.f, 0.f);
    // The strength falls linearly from full at the centre to nothing at the radius: power 100,
    // radius 4 and distance 1 give 75. AddForce then does the kinematic check and the waking.
    AddForce(direction * (power * (1.f - distance / radius)), mode);
}

bool RigidBody::IsSleeping() const {
    if (!_proxy || _isKinematic) return false;
    return _proxy->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    btRigidBody* rb = _proxy && !_isKinematic ? detail::WorldImpl::Of(*_proxy).Built(*this) : nullptr;
    if (!rb) return;
    // Velocities are cleared first so the body does not resume its old motion when it wakes.
    // forceActivationState sets the state unconditionally, whereas setActivationState can refuse.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    btRigidBody* rb = _proxy && !_isKinematic ? detail::WorldImpl::Of(*_proxy).Built(*this) : nullptr;
    if (rb) rb->activate(true);
}

}  // namespace ash
