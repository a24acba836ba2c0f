/*
 * Stores a box's edge lengths, reports a change only when they differ, and describes the box on
 * request.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/ShapeDesc.h"

namespace ash {

void BoxCollider::SetSize(glm::vec3 size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeDesc::Kind::Box;
    out.size = _size;
}

}  // namespace ash
