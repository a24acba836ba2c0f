#pragma once
#include "engine/physics/Collider.h"

namespace ash {

/// A box, `size` metres along the node's axes (before the node's scale).
class BoxCollider final : public Collider {
    ASH_COMPONENT(BoxCollider)

    glm::vec3 Size() const { return _size; }
    /// Full edge lengths; negative values count as their magnitude.
    void SetSize(glm::vec3 size);

    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f.Add("size", &BoxCollider::_size);
    }

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    glm::vec3 _size{1.f};
};

}  // namespace ash
