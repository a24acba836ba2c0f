#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace ash {
namespace {

// The shape at the node's current pose, built for one query.
struct PosedShape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform xf;
};

PosedShape Pose(const Collider& collider, const detail::ShapeDesc& desc) {
    const Node& node = collider.GetNode();
    PosedShape posed;
    posed.shape = detail::CreateShape(desc, node.WorldScale(), node.Name());
    posed.xf = detail::ToBt(node.TransformPoint(desc.center), node.Rotation());
    return posed;
}

}  // namespace

Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger), _center(other._center) {}

Collider::~Collider() {
    // The scene disables a component before freeing it; this only guards direct deletion of a live one, whose
    // contacts end silently (handlers must not see a half-destroyed collider).
    if (_proxy) detail::WorldImpl::Of(*_proxy).Unregister(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_proxy) detail::WorldImpl::Of(*_proxy).MarkDirty(*this);
}

void Collider::Describe(detail::ShapeDesc& out) const {
    out = detail::ShapeDesc{};
    DescribeShape(out);
    out.center = _center;
}

void Collider::OnEnable() {
    if (Scene* scene = GetScene())
        if (PhysicsWorld* world = PhysicsWorld::Of(*scene)) world->Impl().Register(*this);
}

void Collider::OnDisable() {
    if (!_proxy) return;
    // Disabled while still enabled, active and not destroyed: the whole scene is being torn down (quit or
    // replaced), components around it are going too, and no exit handler is wanted.
    const bool teardown = IsEnabled() && GetNode().ActiveInHierarchy() && !IsDestroying();
    detail::WorldImpl::Of(*_proxy).Unregister(*this, !teardown, IsDestroying());
}

Aabb Collider::Bounds() const {
    detail::ShapeDesc desc;
    Describe(desc);
    const PosedShape posed = Pose(*this, desc);
    if (!posed.shape) {
        const glm::vec3 p = detail::ToGlm(posed.xf.getOrigin());
        return Aabb{p, p};
    }
    btVector3 lo, hi;
    posed.shape->getAabb(posed.xf, lo, hi);
    return Aabb{detail::ToGlm(lo), detail::ToGlm(hi)};
}

glm::vec3 Collider::ClosestPoint(glm::vec3 point) const {
    detail::ShapeDesc desc;
    Describe(desc);
    const PosedShape posed = Pose(*this, desc);
    if (!posed.shape) return point;
    return detail::ToGlm(detail::ClosestPointOnShape(*posed.shape, posed.xf, detail::ToBt(point)));
}

RigidBody* Collider::AttachedBody() const { return detail::WorldImpl::NearestBody(GetNode()); }

}  // namespace ash
