/*
 * Writes the stored radius, unscaled, into the shape description, and calls ShapeChanged only when
 * a new radius differs.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/detail/ShapeDesc.h"

namespace ash {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Sphere;
    out.radius = _radius;
}

}  // namespace ash
