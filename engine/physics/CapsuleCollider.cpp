/*
 * Stores a capsule's dimensions and axis. Setters ignore an equal value, so repeating one does not
 * mark the shape dirty.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/detail/ShapeDesc.h"

namespace ash {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    if (_direction == direction) return;
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Capsule;
    out.radius = _radius;
    out.height = _height;
    // The enum values 0, 1 and 2 serve directly as the axis index.
    out.axis = int(_direction);
}

}  // namespace ash
