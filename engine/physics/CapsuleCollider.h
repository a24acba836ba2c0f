#pragma once
#include "engine/physics/Collider.h"

namespace ash {

/// A capsule: a cylinder with half-sphere caps, lying along one of the node's axes. `height` is the length
/// from cap tip to cap tip (at least twice the radius; a shorter one is a sphere).
class CapsuleCollider final : public Collider {
    ASH_COMPONENT(CapsuleCollider)

    enum class Direction { X = 0, Y = 1, Z = 2 };

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f.Add("radius", &CapsuleCollider::_radius);
        f.Add("height", &CapsuleCollider::_height);
        f.Add("direction", &CapsuleCollider::_direction);
    }

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    float _radius = 0.5f;
    float _height = 2.f;
    Direction _direction = Direction::Y;
};

}  // namespace ash
