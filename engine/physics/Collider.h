#pragma once
#include "engine/physics/Aabb.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace ash {

class RigidBody;

namespace detail {
struct ColliderProxy;
struct ShapeDesc;
class WorldImpl;
}  // namespace detail

/// Base of the collision shapes. A collider with no enabled RigidBody on its node or above is static (level
/// geometry); otherwise it belongs to the nearest enabled RigidBody among its node and the node's ancestors,
/// and all the colliders of a body move and collide as one compound shape. A trigger collider pushes
/// nothing: it reports overlaps (OnTriggerEnter/Stay/Exit) with any collider, as long as one of the two
/// belongs to a body. Contacts of solid colliders (OnCollisionEnter/Exit) need a dynamic body on one side.
/// Shape parameters are in the node's space and scale with it; the node's layer (Node::Layer) filters
/// collisions and queries. The component's enabled state is the collider's.
class Collider : public Component {
public:
    Collider() = default;
    /// Copies the shape settings; the copy joins a world when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre from the node's origin, in the node's space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);

    /// World-space box around the shape at the node's current pose (metres).
    Aabb Bounds() const;
    /// The point of the shape nearest to `point` (world space); `point` itself when it is inside. For a mesh,
    /// the nearest point of its surface.
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    /// The body this collider belongs to (the nearest enabled RigidBody on its node or above), or nullptr
    /// for a static collider.
    RigidBody* AttachedBody() const;

    template <class F>
    static void Reflect(F& f) {
        f.Add("isTrigger", &Collider::_isTrigger);
        f.Add("center", &Collider::_center);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Subclasses call this from their setters, so the world rebuilds the shape before its next use.
    void ShapeChanged();
    /// Writes the subclass's shape parameters (kind and size; the centre is filled in by the base).
    virtual void DescribeShape(detail::ShapeDesc& out) const = 0;

private:
    friend class detail::WorldImpl;

    /// The full description: the subclass's part plus the centre.
    void Describe(detail::ShapeDesc& out) const;

    detail::ColliderProxy* _proxy = nullptr;  // set while registered in a world
    bool _isTrigger = false;
    glm::vec3 _center{0.f};
};

}  // namespace ash
