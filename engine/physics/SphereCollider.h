#pragma once
#include "engine/physics/Collider.h"

namespace ash {

/// A sphere of `radius` metres, scaled by the largest axis of the node's scale.
class SphereCollider final : public Collider {
    ASH_COMPONENT(SphereCollider)

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f.Add("radius", &SphereCollider::_radius);
    }

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace ash
