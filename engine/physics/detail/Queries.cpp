// Scene queries: sphere overlap, ray casts and sphere casts, filtered per collider by layer mask and triggers.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace ash::detail {
namespace {

// "Unbounded" rays stop here: far beyond any arena, near enough for float precision.
constexpr float kLongestRay = 1.0e5f;

// Such a long ray also reports grazing hits, where it passes within millimetres of a shape, even before it
// enters that shape's box: a walk along part of the ray widens every box by this much so as to find them too.
constexpr btScalar kGrazing = 0.25f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Colliders destroyed this frame are gone for queries, though they leave the simulation only at its next use.
bool Accepts(const ColliderProxy& c, uint32_t mask, bool triggers) {
    return ((mask >> c.layer) & 1u) != 0 && (triggers || !c.trigger) && !c.collider->IsDestroying();
}

// The segment a ray query covers; false when there is none (zero or non-finite direction, no distance).
bool RaySpan(glm::vec3 origin, glm::vec3 direction, float maxDistance, btVector3& from, btVector3& to,
             btScalar& length) {
    const float norm = glm::length(direction);
    if (!Finite(origin) || !std::isfinite(norm) || norm < 1e-12f || !(maxDistance > 0.f)) return false;
    length = std::min(maxDistance, kLongestRay);
    from = ToBt(origin);
    to = from + ToBt(direction / norm) * length;
    return true;
}

// Object-level rejection shared by the ray and sweep callbacks; the per-collider test follows in Accept.
template <class Base>
class Filtered : public Base {
public:
    template <class... Args>
    Filtered(const WorldImpl& world, uint32_t mask, bool triggers, Args&&... args)
        : Base(std::forward<Args>(args)...), _world(world), _mask(mask), _triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo info = _world.InfoOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (info.trigger && !_triggers) return false;
        return (info.layers & _mask) != 0;
    }

protected:
    ColliderProxy* Accept(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info) const {
        ColliderProxy* c = _world.LeafOf(object, info ? info->m_triangleIndex : -1);
        return c && Accepts(*c, _mask, _triggers) ? c : nullptr;
    }
    static btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorld) {
        return (inWorld ? normal : object.getWorldTransform().getBasis() * normal).normalized();
    }

    const WorldImpl& _world;
    uint32_t _mask;
    bool _triggers;
};

struct RayBase : btCollisionWorld::RayResultCallback {};

class NearestRay final : public Filtered<RayBase> {
public:
    using Filtered::Filtered;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = Accept(*r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        normal = WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

template <class Record>
class EveryRay final : public Filtered<RayBase> {
public:
    EveryRay(const WorldImpl& world, uint32_t mask, bool triggers, std::vector<Record>& out)
        : Filtered(world, mask, triggers), _out(out) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (ColliderProxy* c = Accept(*r.m_collisionObject, r.m_localShapeInfo))
            _out.push_back(Record{c, r.m_hitFraction, WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal,
                                                                    normalInWorldSpace)});
        return m_closestHitFraction;  // stays 1: keep looking along the whole ray
    }

private:
    std::vector<Record>& _out;
};

// Finds what the world's own test of a whole ray hits first, but walks the broadphase only along the first
// `reach` metres of it: each object is tested with the whole ray, as the world's test does, so it gets
// exactly that hit. An object the walk leaves out is not hit within reach, and one whose box the whole ray
// misses is left out as the world's test leaves it out.
class ReachWalk final : public btBroadphaseRayCallback {
public:
    ReachWalk(const btVector3& from, const btVector3& to, btScalar reach, btCollisionWorld::RayResultCallback& result)
        : _from(btQuaternion::getIdentity(), from), _to(btQuaternion::getIdentity(), to), _result(result) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        _length = direction.dot(to - from);
        m_lambda_max = std::min(reach, _length);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (_result.m_closestHitFraction == 0.f) return false;  // nothing can come nearer
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
        btScalar entry = 1.f;
        if (!btRayAabb2(_from.getOrigin(), m_rayDirectionInverse, m_signs, bounds, entry, 0.f, _length)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (_result.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(_from, _to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), _result);
        return true;
    }

private:
    btTransform _from;
    btTransform _to;
    btScalar _length = 0.f;
    btCollisionWorld::RayResultCallback& _result;
};

struct SweepBase : btCollisionWorld::ConvexResultCallback {};

class NearestSweep final : public Filtered<SweepBase> {
public:
    NearestSweep(const WorldImpl& world, uint32_t mask, bool triggers, const std::vector<ColliderProxy*>& skip)
        : Filtered(world, mask, triggers), _skip(skip) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = Accept(*r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || std::find(_skip.begin(), _skip.end(), c) != _skip.end()) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;  // despite its name, in world space
        normal = WorldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    ColliderProxy* hit = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

private:
    const std::vector<ColliderProxy*>& _skip;
};

class OverlapCollector final : public btBroadphaseAabbCallback {
public:
    OverlapCollector(const btVector3& centre, btScalar radius, uint32_t mask, bool triggers,
                     std::vector<ColliderProxy*>& out)
        : _centre(centre), _radius(radius), _mask(mask), _triggers(triggers), _out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object.getUserIndex() == kTagCollider) {
            auto& c = *static_cast<ColliderProxy*>(object.getUserPointer());
            if (Wanted(c)) Test(c, object.getWorldTransform());
        } else if (object.getUserIndex() == kTagBody) {
            const auto& body = *static_cast<const BodyProxy*>(object.getUserPointer());
            // None of its colliders on a layer asked for: skipped before any of them is posed.
            if ((body.layerBits & _mask) == 0) return true;
            const btTransform& xf = body.rb->getWorldTransform();
            for (size_t i = 0; i < body.solids.size(); ++i) {
                ColliderProxy* c = body.solids[i];
                if (c && Wanted(*c)) Test(*c, xf * body.ChildTransform(i));
            }
        }
        return true;
    }

private:
    bool Wanted(const ColliderProxy& c) const { return c.shape && Accepts(c, _mask, _triggers); }
    void Test(ColliderProxy& c, const btTransform& xf) {
        if (SphereOverlapsShape(*c.shape, xf, _centre, _radius)) _out.push_back(&c);
    }

    btVector3 _centre;
    btScalar _radius;
    uint32_t _mask;
    bool _triggers;
    std::vector<ColliderProxy*>& _out;
};

bool ById(const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; }

/// The nearest hit of a ray that ran from `from` to `to` (`length` metres apart).
void FillHit(RaycastHit& hit, const NearestRay& ray, const btVector3& from, const btVector3& to, btScalar length) {
    hit.point = ToGlm(from.lerp(to, ray.m_closestHitFraction));
    hit.normal = ToGlm(ray.normal);
    hit.distance = ray.m_closestHitFraction * length;
    hit.collider = ray.hit->collider;
    hit.body = WorldImpl::NearestBody(ray.hit->collider->GetNode());
}

}  // namespace

void WorldImpl::Overlap(const btVector3& centre, btScalar radius, uint32_t mask, bool triggers,
                        std::vector<ColliderProxy*>& out) {
    out.clear();
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(centre.z()) ||
        !(radius >= 0.f) || !std::isfinite(radius))
        return;
    OverlapCollector collector(centre, radius, mask, triggers, out);
    const btVector3 reach(radius, radius, radius);
    _broadphase->aabbTest(centre - reach, centre + reach, collector);
    std::sort(out.begin(), out.end(), ById);
}

int WorldImpl::OverlapSphere(glm::vec3 centre, float radius, uint32_t mask, QueryTriggers triggers, Collider** out,
                             int capacity) {
    if (!out || capacity <= 0) return 0;
    Prepare();
    Overlap(ToBt(centre), radius, mask, triggers == QueryTriggers::Include, _overlap);
    const int count = std::min(capacity, int(_overlap.size()));
    for (int i = 0; i < count; ++i) out[i] = _overlap[size_t(i)]->collider;
    return count;
}

void WorldImpl::OverlapSphere(glm::vec3 centre, float radius, uint32_t mask, QueryTriggers triggers,
                              std::vector<Collider*>& out) {
    out.clear();
    Prepare();
    Overlap(ToBt(centre), radius, mask, triggers == QueryTriggers::Include, _overlap);
    for (const ColliderProxy* c : _overlap) out.push_back(c->collider);
}

bool WorldImpl::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, uint32_t mask,
                        QueryTriggers triggers) {
    btVector3 from, to;
    btScalar length;
    if (!RaySpan(origin, direction, maxDistance, from, to, length)) return false;
    Prepare();
    NearestRay ray(*this, mask, triggers == QueryTriggers::Include);
    _world->rayTest(from, to, ray);
    if (!ray.hit) return false;
    FillHit(hit, ray, from, to, length);
    return true;
}

bool WorldImpl::RaycastWithin(glm::vec3 origin, glm::vec3 direction, float reach, RaycastHit& hit, uint32_t mask,
                              QueryTriggers triggers) {
    btVector3 from, to;
    btScalar length;
    if (!(reach >= 0.f) || !RaySpan(origin, direction, PhysicsWorld::kInfinity, from, to, length)) return false;
    Prepare();
    NearestRay ray(*this, mask, triggers == QueryTriggers::Include);
    ReachWalk walk(from, to, reach, ray);
    const btVector3 widen(kGrazing, kGrazing, kGrazing);
    _broadphase->rayTest(from, from + (to - from).normalized() * std::min(reach, length), walk, -widen, widen);
    if (!ray.hit || ray.m_closestHitFraction * length > reach) return false;
    FillHit(hit, ray, from, to, length);
    return true;
}

void WorldImpl::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask,
                           QueryTriggers triggers, std::vector<RaycastHit>& out) {
    out.clear();
    btVector3 from, to;
    btScalar length;
    if (!RaySpan(origin, direction, maxDistance, from, to, length)) return;
    Prepare();
    _rayHits.clear();
    EveryRay<RayRecord> ray(*this, mask, triggers == QueryTriggers::Include, _rayHits);
    _world->rayTest(from, to, ray);
    // One hit per collider (a ray crosses a mesh at several triangles): its nearest.
    std::sort(_rayHits.begin(), _rayHits.end(), [](const RayRecord& x, const RayRecord& y) {
        return x.collider->id != y.collider->id ? x.collider->id < y.collider->id : x.fraction < y.fraction;
    });
    _rayHits.erase(std::unique(_rayHits.begin(), _rayHits.end(),
                               [](const RayRecord& x, const RayRecord& y) { return x.collider == y.collider; }),
                   _rayHits.end());
    std::sort(_rayHits.begin(), _rayHits.end(), [](const RayRecord& x, const RayRecord& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id < y.collider->id;
    });
    for (const RayRecord& r : _rayHits) {
        RaycastHit hit;
        hit.point = ToGlm(from.lerp(to, r.fraction));
        hit.normal = ToGlm(r.normal);
        hit.distance = r.fraction * length;
        hit.collider = r.collider->collider;
        hit.body = NearestBody(r.collider->collider->GetNode());
        out.push_back(hit);
    }
}

bool WorldImpl::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t mask, QueryTriggers triggers) {
    if (!(radius >= 0.f) || !std::isfinite(radius)) return false;
    btVector3 from, to;
    btScalar length;
    if (!RaySpan(origin, direction, maxDistance, from, to, length)) return false;
    Prepare();
    const bool withTriggers = triggers == QueryTriggers::Include;
    // What the sphere touches where it starts is not in its way.
    Overlap(from, radius, mask, withTriggers, _castStart);
    NearestSweep sweep(*this, mask, withTriggers, _castStart);
    const btSphereShape sphere(std::max(radius, 1e-4f));
    _world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep, 0.f);
    if (!sweep.hit) return false;
    hit.point = ToGlm(sweep.point);
    hit.normal = ToGlm(sweep.normal);
    hit.distance = sweep.m_closestHitFraction * length;
    hit.collider = sweep.hit->collider;
    hit.body = NearestBody(sweep.hit->collider->GetNode());
    return true;
}

}  // namespace ash::detail
