#pragma once
#include <glm/vec3.hpp>

#include <span>

namespace ash {

class Collider;
class RigidBody;

/// One point where two colliders touch.
struct ContactPoint {
    glm::vec3 point{0.f};
    /// Unit normal, pointing from the other collider towards this one.
    glm::vec3 normal{0.f};
    /// Distance between the surfaces along the normal; negative while they overlap. Metres.
    float separation = 0.f;
};

/// A contact between one of our colliders and another, as handed to OnCollisionEnter/OnCollisionExit.
/// Transient: valid during the handler only (copy what you need).
struct Collision {
    /// The other collider, and the body it belongs to (nullptr when static).
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    /// Ours: the collider of the receiving side that touches (a child collider for compound bodies).
    Collider* thisCollider = nullptr;
    /// Velocity of the other side relative to ours at the contact, in m/s, as it was before the step that made
    /// the contact; dot(relativeVelocity, normal) > 0 means they were closing in. Zero on exit.
    glm::vec3 relativeVelocity{0.f};
    /// Mean contact normal, from the other collider towards ours (zero on exit).
    glm::vec3 normal{0.f};
    /// The contact points; empty on exit.
    std::span<const ContactPoint> contacts;
};

}  // namespace ash
