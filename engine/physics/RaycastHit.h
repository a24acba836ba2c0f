#pragma once
#include <glm/vec3.hpp>

namespace ash {

class Collider;
class RigidBody;

/// What a ray or sphere cast hit. Transient: the pointers are valid until objects are destroyed at the end of
/// the frame; keep a Ref to hold on to them longer.
struct RaycastHit {
    /// World point of first contact on the hit surface.
    glm::vec3 point{0.f};
    /// Unit surface normal at the point, facing the caster.
    glm::vec3 normal{0.f};
    /// Metres travelled from the origin (for a sphere cast: by the sphere's centre) until the contact.
    float distance = 0.f;
    Collider* collider = nullptr;
    /// The body the collider belongs to, or nullptr for a static collider.
    RigidBody* body = nullptr;
};

}  // namespace ash
