// Contact pairs after each step, the enter/stay/exit events they make, and their delivery to components.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/ComponentTraits.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace ash::detail {
namespace {

constexpr uint8_t kTriggerPair = 0;
constexpr uint8_t kCollisionPair = 1;

}  // namespace

btVector3 WorldImpl::VelocityAt(const ColliderProxy& c, const btVector3& point) const {
    if (!c.body) return btVector3(0, 0, 0);
    const btRigidBody& rb = *c.body->rb;
    const btVector3 arm = point - rb.getCenterOfMassPosition();
    // A kinematic body's velocity is the one of this step's move; a dynamic one's, the one it arrived with.
    if (c.body->applied.kinematic) return rb.getLinearVelocity() + rb.getAngularVelocity().cross(arm);
    return c.body->preLinear + c.body->preAngular.cross(arm);
}

void WorldImpl::CollectContacts() {
    _points.clear();
    uint32_t order = 0;
    const int manifolds = _dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject& o0 = *manifold->getBody0();
        const btCollisionObject& o1 = *manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderProxy* c0 = LeafOf(o0, point.m_index0);
            ColliderProxy* c1 = LeafOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            const btScalar distance = point.getDistance();
            // Solids are in contact as soon as Bullet keeps a point for them (it does so a little before they
            // touch, and the solver already acts on it); a trigger only reports a true overlap.
            if (trigger && distance >= 0.f) continue;
            // Pairs are keyed by the colliders' stable ids, lower first; the normal points from b to a.
            const bool swap = c1->id < c0->id;
            ColliderProxy* a = swap ? c1 : c0;
            ColliderProxy* b = swap ? c0 : c1;
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            _points.push_back(PointRecord{PairKey{a->id, b->id, trigger ? kTriggerPair : kCollisionPair}, order++, a,
                                          b, ContactPoint{ToGlm(middle), ToGlm(normal), distance}});
        }
    }
    std::sort(_points.begin(), _points.end(), [](const PointRecord& x, const PointRecord& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    _current.clear();
    for (uint32_t i = 0; i < _points.size(); ++i) {
        if (!_current.empty() && _current.back().key == _points[i].key) {
            ++_current.back().count;
        } else {
            _current.push_back(CurrentPair{_points[i].key, _points[i].a, _points[i].b, i, 1});
        }
    }

    // Merge this step's pairs with the ones reported so far (both sorted): new ones enter, missing ones exit.
    _reportedNext.clear();
    size_t i = 0;
    size_t k = 0;
    while (i < _current.size() || k < _reported.size()) {
        if (k == _reported.size() || (i < _current.size() && _current[i].key < _reported[k].key)) {
            const CurrentPair& p = _current[i++];
            _reportedNext.push_back(ReportedPair{p.key, p.a, p.b});
            ++p.a->pairs;
            ++p.b->pairs;
            if (p.key.kind == kTriggerPair) {
                AddEvent(EventKind::TriggerEnter, p.key, *p.a, *p.b);
                continue;
            }
            AddEvent(EventKind::CollisionEnter, p.key, *p.a, *p.b);
            ContactEvent& e = _events.back();
            e.first = uint32_t(_contactPool.size());
            e.count = p.count;
            glm::vec3 normal(0.f);
            glm::vec3 middle(0.f);
            for (uint32_t n = 0; n < p.count; ++n) {
                const ContactPoint& cp = _points[p.first + n].point;
                _contactPool.push_back(cp);
                normal += cp.normal;
                middle += cp.point;
            }
            middle /= float(p.count);
            const float length = glm::length(normal);
            e.normal = length > 1e-6f ? normal / length : glm::vec3(0.f);
            e.relative = ToGlm(VelocityAt(*p.b, ToBt(middle)) - VelocityAt(*p.a, ToBt(middle)));
        } else if (i == _current.size() || _reported[k].key < _current[i].key) {
            const ReportedPair& p = _reported[k++];
            --p.a->pairs;
            --p.b->pairs;
            AddEvent(p.key.kind == kTriggerPair ? EventKind::TriggerExit : EventKind::CollisionExit, p.key, *p.a,
                     *p.b);
        } else {
            if (_reported[k].key.kind == kTriggerPair)
                AddEvent(EventKind::TriggerStay, _reported[k].key, *_reported[k].a, *_reported[k].b);
            _reportedNext.push_back(_reported[k]);
            ++i;
            ++k;
        }
    }
    _reported.swap(_reportedNext);
}

void WorldImpl::AddEvent(EventKind kind, const PairKey& key, const ColliderProxy& a, const ColliderProxy& b,
                         bool finishing) {
    ContactEvent e;
    e.kind = kind;
    e.key = key;
    e.a = a.ref;
    e.b = b.ref;
    e.finishing = finishing;
    _events.push_back(e);
}

void WorldImpl::DropPairsOf(ColliderProxy& c, bool report, bool finishing) {
    if (c.pairs == 0) return;
    size_t kept = 0;
    for (size_t r = 0; r < _reported.size(); ++r) {
        const ReportedPair p = _reported[r];
        if (p.a != &c && p.b != &c) {
            _reported[kept++] = p;
            continue;
        }
        --p.a->pairs;
        --p.b->pairs;
        if (report)
            AddEvent(p.key.kind == kTriggerPair ? EventKind::TriggerExit : EventKind::CollisionExit, p.key, *p.a, *p.b,
                     finishing);
    }
    _reported.resize(kept);
}

bool WorldImpl::IsReported(const PairKey& key) const {
    auto it = std::lower_bound(_reported.begin(), _reported.end(), key,
                               [](const ReportedPair& p, const PairKey& k) { return p.key < k; });
    return it != _reported.end() && it->key == key;
}

void WorldImpl::DeliverPending() {
    if (_delivering) return;
    _delivering = true;
    // Handlers may disable or destroy objects, which appends exit events: the loop takes them in turn. What
    // they destroyed leaves the simulation between passes, so its exits come in this same delivery.
    size_t i = 0;
    for (;;) {
        for (; i < _events.size(); ++i) {
            const ContactEvent e = _events[i];
            DeliverOne(e);
        }
        RetireDestroyedNow();
        if (i == _events.size()) break;
    }
    _events.clear();
    _contactPool.clear();
    _delivering = false;
}

void WorldImpl::DeliverOne(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    const bool ongoing = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerStay ||
                         e.kind == EventKind::CollisionEnter;
    // A pair that ended since (one side disabled or destroyed by an earlier handler) has had its exit queued.
    if (ongoing && !IsReported(e.key)) return;
    SendTo(*a, e.b, e, false);
    if (Collider* again = e.b.Get()) SendTo(*again, e.a, e, true);
}

void WorldImpl::SendTo(Collider& self, const Ref<Collider>& other, const ContactEvent& e, bool flipped) {
    // Everything on the collider's node, then on its body's node when that is another one (compound child).
    _recipients.clear();
    const Node& node = self.GetNode();
    for (size_t i = 0; i < node.ComponentCount(); ++i) _recipients.emplace_back(node.ComponentAt(i));
    if (RigidBody* body = self.AttachedBody(); body && &body->GetNode() != &node) {
        const Node& bodyNode = body->GetNode();
        for (size_t i = 0; i < bodyNode.ComponentCount(); ++i) _recipients.emplace_back(bodyNode.ComponentAt(i));
    }

    Collision collision;
    const bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
    if (isCollision) {
        Collider* o = other.Get();
        if (!o) return;
        collision.collider = o;
        collision.body = o->AttachedBody();
        collision.thisCollider = &self;
        if (e.kind == EventKind::CollisionEnter) {
            collision.relativeVelocity = flipped ? -e.relative : e.relative;
            collision.normal = flipped ? -e.normal : e.normal;
            const ContactPoint* points = _contactPool.data() + e.first;
            if (flipped) {
                _flipped.assign(points, points + e.count);
                for (ContactPoint& p : _flipped) p.normal = -p.normal;
                points = _flipped.data();
            }
            collision.contacts = std::span<const ContactPoint>(points, e.count);
        }
    }

    const bool ongoing = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerStay ||
                         e.kind == EventKind::CollisionEnter;
    for (const Ref<Component>& ref : _recipients) {
        Component* c = ref.Get();
        Collider* o = other.Get();
        if (!c || !o) continue;
        // Enter and stay reach live components; an exit reaches every created one still alive, so clean-up
        // also runs on a component that was disabled or is being destroyed (unless its node is already being
        // torn down, where such components may have had their destruction handler).
        if (ongoing ? !c->IsActiveAndEnabled() || c->IsDestroying()
                    : !c->IsCreated() || (e.finishing && c->IsDestroying()))
            continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                ComponentTraits::TriggerEnter(*c, *o);
                break;
            case EventKind::TriggerStay:
                ComponentTraits::TriggerStay(*c, *o);
                break;
            case EventKind::TriggerExit:
                ComponentTraits::TriggerExit(*c, *o);
                break;
            case EventKind::CollisionEnter:
                ComponentTraits::CollisionEnter(*c, collision);
                break;
            case EventKind::CollisionExit:
                ComponentTraits::CollisionExit(*c, collision);
                break;
        }
    }
}

}  // namespace ash::detail
