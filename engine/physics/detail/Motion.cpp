// Moves asked for with MovePosition/MoveRotation: swept against what stops the body, sliding along it.
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace ash::detail {
namespace {

// Gap left between a moved body and what stopped it, so the next sweep does not start in contact.
constexpr btScalar kSkin = 0.005f;
// Sweeps per move: the first contact and up to three slides along the surfaces met.
constexpr int kSlideIterations = 4;
// A surface stops the move only when the move goes into it by more than this (cosine).
constexpr btScalar kMinApproach = 1e-4f;

// Static and kinematic solids on layers that collide with the moving collider's layer stop the sweep; dynamic
// bodies do not (they are pushed by the contact solver instead), nor triggers, nor the body itself.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const WorldImpl& world, const BodyProxy& self, int layer, const btVector3& direction)
        : _world(world), _self(self), _layer(layer), _direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo info = _world.InfoOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (info.body == &_self || info.trigger || info.dynamic) return false;
        return (info.layers & _world.CollisionRow(_layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* leaf = _world.LeafOf(*result.m_hitCollisionObject, index);
        if (!leaf || leaf->trigger || !_world.LayersCollide(_layer, leaf->layer)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        // Touching a surface it moves along or away from (the floor under a walking body) does not stop it.
        if (normal.dot(_direction) > -kMinApproach) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        _normal = normal;
        _hit = true;
        return result.m_hitFraction;
    }

    bool Hit() const { return _hit; }
    const btVector3& Normal() const { return _normal; }

private:
    const WorldImpl& _world;
    const BodyProxy& _self;
    int _layer;
    btVector3 _direction;
    btVector3 _normal{0, 0, 0};
    bool _hit = false;
};

}  // namespace

bool WorldImpl::SweepBody(BodyProxy& b, const btTransform& from, const btTransform& to, const btVector3& direction,
                          btScalar& fraction, btVector3& normal) {
    bool hit = false;
    fraction = 1.f;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        const ColliderProxy* c = b.solids[i];
        if (!c) continue;
        const btTransform child = b.ChildTransform(i);
        const auto* convex = static_cast<const btConvexShape*>(c->shape.get());
        SweepCallback callback(*this, b, c->layer, direction);
        _world->convexSweepTest(convex, from * b.com * child, to * b.com * child, callback, 0.f);
        if (callback.Hit() && callback.m_closestHitFraction < fraction) {
            fraction = callback.m_closestHitFraction;
            normal = callback.Normal();
            hit = true;
        }
    }
    return hit;
}

glm::vec3 WorldImpl::Slide(BodyProxy& b, const btTransform& from, glm::vec3 target) {
    const btQuaternion rotation = from.getRotation();
    btVector3 position = from.getOrigin();
    btVector3 remaining = ToBt(target) - position;
    for (int i = 0; i < kSlideIterations; ++i) {
        const btScalar length = remaining.length();
        if (length < 1e-6f) break;
        const btVector3 direction = remaining / length;
        btScalar fraction;
        btVector3 normal;
        if (!SweepBody(b, btTransform(rotation, position), btTransform(rotation, position + remaining), direction,
                       fraction, normal)) {
            position += remaining;
            break;
        }
        const btScalar travel = std::max<btScalar>(0.f, fraction * length - kSkin);
        position += direction * travel;
        // What is left of the move, without the part that goes into the surface.
        btVector3 left = direction * (length - travel);
        left -= normal * left.dot(normal);
        remaining = left;
    }
    return ToGlm(position);
}

void WorldImpl::ApplyMoves() {
    for (auto& up : _bodies) {
        BodyProxy& b = *up;
        if (!b.movePosition && !b.moveRotation) continue;
        btRigidBody& rb = *b.rb;
        const btTransform node = rb.getWorldTransform() * b.com.inverse();
        const btQuaternion rotation = b.moveRotation ? ToBt(glm::normalize(b.targetRotation)) : node.getRotation();
        const btVector3 position = b.movePosition ? ToBt(Slide(b, node, b.targetPosition)) : node.getOrigin();
        const btTransform pose = btTransform(rotation, position) * b.com;
        rb.setWorldTransform(pose);
        if (b.applied.kinematic) {
            // The interpolation pose keeps the old one: Bullet derives the kinematic velocity from the two.
            b.kinematicMoved = true;
        } else {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        _world->updateSingleAabb(&rb);
        MoveTriggers(b);
        b.movePosition = false;
        b.moveRotation = false;
    }
}

}  // namespace ash::detail
