/*
 * Keeps a Bullet world in agreement with the colliders and bodies of a scene. Components register
 * proxies, changes mostly just set dirty flags, and Prepare later rebuilds what is marked:
 * ownership first, then bodies, then the objects of colliders that stand alone. Solid colliders
 * under a body are joined into that body's shape, while triggers and colliders without a body get
 * an object of their own. Step pulls scene changes in, simulates once, writes poses back to the
 * nodes and collects contacts. Node transform versions tell moves made by code from those the
 * simulation wrote, so each write must record the new version.
 */
#include "engine/physics/detail/WorldImpl.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ash::detail {
namespace {

// Compound bodies are one Bullet object, so the collision matrix between their individual colliders is
// applied here, per pair of leaf shapes (each of ours points at its collider proxy).
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // A shape without a proxy, such as one Detach has let go, is not filtered. The broadphase
    // works with the layers of a whole body: if it has children on layers 1 and 2 and the other
    // object collides only with 1, the pair gets through there and the layer 2 child is refused
    // here.
    const auto* ca = static_cast<const ColliderProxy*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderProxy*>(b->getUserPointer());
    if (!ca || !cb || ca->world != cb->world) return true;
    return ca->world->LayersCollide(ca->layer, cb->layer);
}

// A root has depth 0. SortWriteOrder uses this to put parents before children.
int DepthOf(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr btScalar kEpsilon = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // q and -q are the same rotation, hence the inner absolute value. The dot product is the
    // cosine of half the angle between them, so turns of less than about half a degree count as
    // equal.
    return std::abs(std::abs(qa.dot(qb)) - 1.f) < kEpsilon;
}

// Bullet scales velocity by (1 - damping)^dt, so this form gives exp(-perSecond * dt) whatever the
// step length. A drag of 1 becomes about 0.632 and leaves 0.368 of the speed after one second;
// negative drag counts as 0.
float DampingOf(float perSecond) { return 1.f - std::exp(-std::max(0.f, perSecond)); }

}  // namespace

class WorldImpl::DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(WorldImpl& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _owner(owner) {}

protected:
    // Between the narrow phase and the solver: the one moment contact depths can be adjusted for a step.
    void solveConstraints(btContactSolverInfo& info) override {
        // Which of the two factors the solver applies depends on its settings. The larger one
        // gives the tighter depth limit, so it holds for both.
        _owner.LimitDepenetration(info.m_timeStep, std::max(info.m_erp, info.m_erp2));
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    WorldImpl& _owner;
};

// Replaces Bullet's group and mask test for new pairs, which is why objects can be added with wide
// default masks.
class WorldImpl::PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldImpl& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return _world.MayPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                              *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const WorldImpl& _world;
};

WorldImpl::WorldImpl(Scene& scene) : _scene(scene) {
    // All 32 bits of each row are set: every layer collides with every other until
    // SetLayerCollision says otherwise.
    _matrix.fill(0xffffffffu);
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<DynamicsWorld>(*this, _dispatcher.get(), _broadphase.get(), _solver.get(),
                                             _config.get());
    _world->setGravity(ToBt(_gravity));
    // Static objects only move when we move them, and then we update their boxes ourselves.
    _world->setForceUpdateAllAabbs(false);
    // Installed before any object is added, since the filter is asked when an overlap is found and
    // not again for a pair already held.
    _filter = std::make_unique<PairFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Process-wide hooks of Bullet; the callback is the same function for every world.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;

    _overlap.reserve(64);
    _castStart.reserve(16);
    _rayHits.reserve(32);
    _points.reserve(256);
    _events.reserve(64);

    // Join what is live already (the world may be added to a scene that has content).
    std::vector<RigidBody*> bodies;
    scene.FindAll(bodies);
    // Register builds no collision shapes. It queues the work for Prepare, where each collider
    // looks up its body, so the order of these two loops does not affect who owns what.
    for (RigidBody* body : bodies)
        if (body->IsActiveAndEnabled()) Register(*body);
    std::vector<Collider*> colliders;
    scene.FindAll(colliders);
    for (Collider* collider : colliders)
        if (collider->IsActiveAndEnabled()) Register(*collider);
}

WorldImpl::~WorldImpl() {
    // Only reached with components still registered when the world goes before its scene's nodes; they are
    // left simulated by nothing.
    for (auto& c : _colliders) {
        // Taken straight out of Bullet instead of through RemoveOwnObject, which would also wake
        // the bodies nearby.
        if (c->object) _world->removeCollisionObject(c->object.get());
        // With the pointer cleared, a later Unregister of this component returns at once instead
        // of reaching a dead world.
        c->collider->_proxy = nullptr;
    }
    for (auto& b : _bodies) {
        if (b->inWorld) _world->removeRigidBody(b->rb.get());
        b->body->_proxy = nullptr;
    }
    _colliders.clear();
    _bodies.clear();
    // Reverse order of construction: the Bullet world refers to the solver, broadphase, dispatcher
    // and configuration, so it goes first. The pair filter is not reset here and is still alive at
    // that moment.
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
}

// The search starts at the node itself and climbs. Disabled bodies are passed over, so their
// colliders fall to the next enabled body above.
RigidBody* WorldImpl::NearestBody(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* body = dynamic_cast<RigidBody*>(n->ComponentAt(i));
            if (body && body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

BodyProxy* WorldImpl::BodyOf(const Node& node) const {
    RigidBody* body = NearestBody(node);
    // When the nearest body is unregistered or belongs to another world, the answer is null; the
    // search does not go on to a body higher up.
    return body && body->_proxy && body->_proxy->world == this ? body->_proxy : nullptr;
}

// Registration ------------------------------------------------------------------------------------------------

void WorldImpl::Register(Collider& collider) {
    if (collider._proxy) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->world = this;
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(&collider);
    proxy->id = collider.Sequence();
    // The slot is the proxy's index in _colliders, which lets Unregister find it without a search.
    proxy->slot = _colliders.size();
    collider._proxy = proxy.get();
    _colliders.push_back(std::move(proxy));
    _dirty = true;
}

void WorldImpl::Unregister(Collider& collider, bool report, bool finishing) {
    ColliderProxy* proxy = collider._proxy;
    if (!proxy) return;
    ASH_ASSERT(proxy->world == this && !_stepping);
    report = report && !_scene.IsQuitting();
    // The order matters: pairs are dropped while the proxy is intact, then its own object leaves
    // Bullet, then its body lets go of the shape, and only after that does the proxy leave the
    // list.
    DropPairsOf(*proxy, report, finishing);
    RemoveOwnObject(*proxy);
    if (proxy->body) Detach(*proxy);
    const size_t slot = proxy->slot;
    // Holding the proxy here keeps it alive until this function returns, so also through the
    // delivery at the end.
    std::unique_ptr<ColliderProxy> owned = std::move(_colliders[slot]);
    // The last proxy fills the gap, so removal costs the same at any size. With three proxies,
    // removing slot 0 moves the one in slot 2 there and renumbers it.
    if (slot + 1 != _colliders.size()) {
        _colliders[slot] = std::move(_colliders.back());
        _colliders[slot]->slot = slot;
    }
    _colliders.pop_back();
    collider._proxy = nullptr;
    // The exits of an object that is disabled or destroyed go out while everything involved still lives.
    if (report && !_delivering) DeliverPending();
}

void WorldImpl::MarkDirty(Collider& collider) {
    if (collider._proxy) MarkDirty(*collider._proxy);
}

void WorldImpl::MarkDirty(ColliderProxy& c) {
    // Both flags are needed: this one says what to rebuild, and _dirty is what lets Prepare look
    // at all.
    c.dirty = true;
    _dirty = true;
}

void WorldImpl::Register(RigidBody& body) {
    if (body._proxy) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->world = this;
    proxy->body = &body;
    proxy->id = body.Sequence();
    proxy->slot = _bodies.size();
    // The body starts with an empty shape and no inertia. It joins the Bullet world in
    // RebuildBody, which sets the real shape, mass and pose.
    btRigidBody::btRigidBodyConstructionInfo info(body._isKinematic ? 0.f : body._mass, nullptr, &_empty,
                                                  btVector3(0, 0, 0));
    proxy->rb = std::make_unique<btRigidBody>(info);
    proxy->rb->setUserIndex(kTagBody);
    proxy->rb->setUserPointer(proxy.get());
    proxy->rb->setLinearVelocity(ToBt(body._velocity));
    proxy->rb->setAngularVelocity(ToBt(body._angularVelocity));
    // Recorded now so that the first RebuildBody sees no change of kind; it would otherwise zero
    // the velocities just restored.
    proxy->applied.kinematic = body._isKinematic;
    body._proxy = proxy.get();
    _bodies.push_back(std::move(proxy));
    _writeOrderDirty = true;
    _dirty = true;
    // Colliders at and below its node now belong to it (or to a body further down).
    _colliderScratch.clear();
    body.GetNode().FindAllInSubtree(_colliderScratch);
    for (Collider* c : _colliderScratch)
        if (c->_proxy && c->_proxy->world == this) MarkDirty(*c->_proxy);
}

void WorldImpl::Unregister(RigidBody& body) {
    BodyProxy* proxy = body._proxy;
    if (!proxy) return;
    ASH_ASSERT(proxy->world == this && !_stepping);
    // Keep its motion for when it is enabled again.
    body._velocity = ToGlm(proxy->rb->getLinearVelocity());
    body._angularVelocity = ToGlm(proxy->rb->getAngularVelocity());
    if (proxy->inWorld) _world->removeRigidBody(proxy->rb.get());
    // The count must follow each limited body that leaves, because LimitDepenetration does nothing
    // only when it is 0.
    if (proxy->limited) --_limitedBodies;
    for (ColliderProxy* c : proxy->colliders) {
        // Their shapes stay theirs; the compound that referred to them goes with the proxy.
        c->body = nullptr;
        c->child = -1;
        // At the next Prepare these colliders join an enabled body higher up or become objects of
        // their own.
        MarkDirty(*c);
    }
    const size_t slot = proxy->slot;
    std::unique_ptr<BodyProxy> owned = std::move(_bodies[slot]);
    if (slot + 1 != _bodies.size()) {
        _bodies[slot] = std::move(_bodies.back());
        _bodies[slot]->slot = slot;
    }
    _bodies.pop_back();
    // _writeOrder still holds a raw pointer to this proxy; the flag makes sure the list is rebuilt
    // before it is walked again.
    _writeOrderDirty = true;
    body._proxy = nullptr;
}

void WorldImpl::SettingsChanged(RigidBody& body) {
    BodyProxy* proxy = body._proxy;
    if (!proxy || proxy->dirty) return;  // a pending rebuild applies everything
    ApplySettings(*proxy, false);
}

btRigidBody* WorldImpl::Built(RigidBody& body) {
    if (!body._proxy) return nullptr;
    // Pending changes are built first, so the caller gets a body with its current shape and mass.
    // During a step nothing may be rebuilt, so the body is returned as it stands.
    if (!_stepping) Prepare();
    return body._proxy->rb.get();
}

// Building ----------------------------------------------------------------------------------------------------

void WorldImpl::Prepare() {
    if (!_dirty) return;
    // Each pass relies on the one before. Attach settles which body owns a collider and marks that
    // body; RebuildBody takes in the solids and clears their flags; the last pass handles what
    // remains, placing triggers from body poses that are by then up to date.
    _dirty = false;
    if (_matrixDirty) {
        // Pairs the broadphase already holds or refused must be found again: rebuild every object.
        _matrixDirty = false;
        for (auto& c : _colliders) c->dirty = true;
        for (auto& b : _bodies) b->dirty = true;
    }
    for (auto& c : _colliders)
        if (c->dirty) Attach(*c);
    for (auto& b : _bodies)
        if (b->dirty) RebuildBody(*b);
    for (auto& c : _colliders)
        if (c->dirty) RebuildOwnObject(*c);
    if (_writeOrderDirty) SortWriteOrder();
}

void WorldImpl::Snapshot(ColliderProxy& c) {
    const Node& node = c.collider->GetNode();
    c.collider->Describe(c.desc);
    c.mesh = c.desc.kind == ShapeDesc::Kind::Mesh ? static_cast<MeshCollider*>(c.collider)->Bvh() : nullptr;
    c.desc.mesh = c.mesh.get();
    c.scale = node.WorldScale();
    c.layer = node.Layer();
    c.trigger = c.collider->IsTrigger();
    // Recorded with the rest, so that SyncFromScene does not take the transform just read for a
    // new move.
    c.version = node.TransformVersion();
}

void WorldImpl::Attach(ColliderProxy& c) {
    Snapshot(c);
    BodyProxy* target = BodyOf(c.collider->GetNode());
    if (target != c.body) {
        if (c.body) Detach(c);
        if (target) {
            auto& list = target->colliders;
            // Keeping the list sorted by id makes the order of child shapes independent of the
            // order in which colliders were attached.
            list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                         [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; }),
                        &c);
            c.body = target;
        }
    }
    // Marked even when the owner is unchanged, since the collider's shape, scale or layer may be
    // what changed.
    if (c.body) c.body->dirty = true;
}

void WorldImpl::Detach(ColliderProxy& c) {
    BodyProxy& b = *c.body;
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), &c), b.colliders.end());
    // A child index of 0 or more means the body's current Bullet shape still uses this collider's
    // shape. The slot is emptied rather than erased, so the indices of the other children stay
    // right, and the shape waits in retired until RebuildBody has given the body a new one.
    if (c.child >= 0) {
        b.solids[size_t(c.child)] = nullptr;
        if (c.shape) {
            c.shape->setUserPointer(nullptr);  // the proxy may go before the compound is rebuilt
            b.retired.push_back(std::move(c.shape));
        }
        c.child = -1;
    }
    b.dirty = true;
    _dirty = true;
    c.body = nullptr;
}

btTransform WorldImpl::ColliderPose(const ColliderProxy& c) const {
    const Node& node = c.collider->GetNode();
    // The centre goes through the node's full transform, scale included. The pose itself carries
    // only position and rotation, because the scale is already in the shape.
    return ToBt(node.TransformPoint(c.desc.center), node.Rotation());
}

btTransform WorldImpl::NodeFrame(const BodyProxy& b) const {
    const Node& node = b.body->GetNode();
    // Scale is left out on purpose of rigidity: Bullet transforms have no room for it, and the
    // inverse of this frame is used to place colliders.
    return ToBt(node.Position(), node.Rotation());
}

void WorldImpl::RebuildBody(BodyProxy& b) {
    RigidBody& body = *b.body;
    Node& node = body.GetNode();
    btRigidBody& rb = *b.rb;
    if (b.inWorld) {
        // The body leaves the world before the loop below, which frees shapes it still points at.
        // Nothing may read them until setCollisionShape.
        _world->removeRigidBody(&rb);
        b.inWorld = false;
    }
    const btTransform frame = NodeFrame(b);
    const btTransform toLocal = frame.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
    b.solids.clear();
    _masses.clear();
    float totalVolume = 0.f;
    b.layerBits = 0;
    b.collideBits = 0;
    for (ColliderProxy* c : b.colliders) {
        // Set for triggers as well, before they are skipped, because MoveTriggers places them by
        // this pose.
        c->local = toLocal * ColliderPose(*c);
        if (c->trigger) continue;  // an object of its own, placed after the bodies
        // The collider may have been a static object until now; as part of the body it must not
        // also collide by itself.
        RemoveOwnObject(*c);
        c->child = -1;
        c->dirty = false;
        if (c->desc.kind == ShapeDesc::Kind::Mesh) {
            if (!c->meshOnBodyReported)
                ASH_LOG_ERROR("physics", "mesh collider on '{}' is under the body of '{}'; meshes collide only as "
                              "static geometry, so it is left out", c->collider->GetNode().Name(), node.Name());
            c->meshOnBodyReported = true;
            c->shape.reset();
            continue;
        }
        c->shape = CreateShape(c->desc, c->scale, c->collider->GetNode().Name());
        if (!c->shape) continue;
        c->shape->setUserPointer(c);
        // The index in solids, in _masses and in the compound is the same number, which is how
        // LeafOf gets from a Bullet child index to a collider. A shape that could not be made is
        // skipped in all three.
        c->child = int(b.solids.size());
        b.solids.push_back(c);
        const float volume = ShapeVolume(*c->shape);
        _masses.push_back(volume);
        totalVolume += volume;
        compound->addChildShape(c->local, c->shape.get());
        // The body answers for the layers of all its solids together; ChildPairAllowed sorts out
        // the single children later.
        b.layerBits |= 1u << c->layer;
        b.collideBits |= _matrix[size_t(c->layer)];
    }

    // The centre of mass and principal axes of the colliders, each weighing its share of the volume. A lone
    // collider is the body's shape itself, its frame the body's (every primitive is symmetric about it).
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0.1f, 0.1f, 0.1f);  // a body with no shape turns like a ball of 1 m across
    const size_t count = b.solids.size();
    btCollisionShape* shape = &_empty;
    if (count == 1) {
        principal = b.solids[0]->local;
        // Computed for a mass of 1, as in the compound case; ApplySettings multiplies by the real
        // mass.
        b.solids[0]->shape->calculateLocalInertia(1.f, inertia);
        shape = b.solids[0]->shape.get();
        compound.reset();
    } else if (count > 1) {
        // Shares add up to 1: volumes of 3 and 1 become 0.75 and 0.25. If no collider has volume,
        // as with flat boxes, they share equally and nothing is divided by 0.
        for (btScalar& m : _masses) m = totalVolume > 0.f ? m / totalVolume : 1.f / btScalar(count);
        compound->calculatePrincipalAxisTransform(_masses.data(), principal, inertia);
        // Bullet takes a body's origin as its centre of mass, so the children are moved to be
        // relative to it. Their bounds are recalculated once, after the last move.
        const btTransform toCom = principal.inverse();
        for (int i = 0; i < int(count); ++i)
            compound->updateChildTransform(i, toCom * compound->getChildTransform(i), false);
        compound->recalculateLocalAabb();
        shape = compound.get();
    } else {
        compound.reset();
    }
    // This is the step from the node's frame to Bullet's. With com at (0, 1, 0), an unrotated node
    // at (0, 5, 0) has its body at (0, 6, 0), and WriteBack undoes it with the inverse.
    b.com = principal;
    b.unitInertia = inertia;
    rb.setCollisionShape(shape);
    b.compound = std::move(compound);
    // The body now points at its new shape, so those left by detached colliders can be freed.
    b.retired.clear();

    const bool wasKinematic = b.applied.kinematic;
    // Must come before addRigidBody, which reads the kinematic flag and gives world gravity to a
    // dynamic body unless the disable flag is already set.
    ApplySettings(b, true);
    // Velocity does not carry over when a body turns kinematic or dynamic; an ordinary rebuild
    // keeps it.
    if (wasKinematic != b.applied.kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    const btTransform pose = frame * b.com;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    _world->addRigidBody(&rb);
    b.inWorld = true;
    // Adding a massless (kinematic) body marks it asleep; a kinematic body must stay awake to be moved.
    rb.forceActivationState(b.applied.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.setDeactivationTime(0.f);
    // Makes the next WriteBack write the pose even if the body falls asleep in its first step.
    b.wasActive = true;
    b.version = node.TransformVersion();
    const int depth = DepthOf(node);
    if (depth != b.depth) _writeOrderDirty = true;
    b.depth = depth;
    b.dirty = false;
}

void WorldImpl::ApplySettings(BodyProxy& b, bool rebuilding) {
    const RigidBody& body = *b.body;
    BodySettings s;
    s.mass = body._mass;
    s.kinematic = body._isKinematic;
    s.useGravity = body._useGravity;
    s.drag = body._drag;
    s.angularDrag = body._angularDrag;
    s.constraints = body._constraints;
    s.maxDepenetrationVelocity = body._maxDepenetrationVelocity;
    s.sleepThreshold = body._sleepThreshold;
    // Bullet sorts bodies by kind when they are added, so this change needs a full rebuild. The
    // other settings are left for it too, since RebuildBody calls back here with rebuilding set.
    if (!rebuilding && s.kinematic != b.applied.kinematic) {
        b.dirty = true;
        _dirty = true;
        return;
    }
    btRigidBody& rb = *b.rb;
    float mass = s.mass;
    // Written as a negation so that NaN fails as well. Only the local copy is replaced: s keeps a
    // given 0, for instance, so SyncFromScene finds no difference later and the error is not
    // repeated each step.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        // Reached through reflection; the setter refuses such values.
        ASH_LOG_ERROR("physics", "body '{}' has mass {}; simulated with 1 kg", body.GetNode().Name(), s.mass);
        mass = 1.f;
    }
    if (s.kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.f, btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(mass, b.unitInertia * mass);
    }
    // The flag and the body's own gravity are set together: the flag stops Bullet from handing it
    // the world's value when it is added, and the vector is what acts on it.
    if (!s.kinematic && s.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(DampingOf(s.drag), DampingOf(s.angularDrag));
    // A factor of 0 removes all motion along or about a world axis; 1 leaves it free.
    const auto freeAxis = [&](RigidBodyConstraints flag) { return HasAny(s.constraints, flag) ? 0.f : 1.f; };
    rb.setLinearFactor(btVector3(freeAxis(RigidBodyConstraints::FreezePositionX),
                                 freeAxis(RigidBodyConstraints::FreezePositionY),
                                 freeAxis(RigidBodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(freeAxis(RigidBodyConstraints::FreezeRotationX),
                                  freeAxis(RigidBodyConstraints::FreezeRotationY),
                                  freeAxis(RigidBodyConstraints::FreezeRotationZ)));
    const float sleep = std::max(0.f, s.sleepThreshold);
    rb.setSleepingThresholds(sleep, sleep);
    // The world-space inertia is derived from the values set above and has to be refreshed after
    // them.
    rb.updateInertiaTensor();
    const bool limited = s.maxDepenetrationVelocity < RigidBody::kUnlimited;
    // Adds 1 when the body becomes limited, takes 1 away when it stops being so, and otherwise
    // adds 0, so repeated calls do not count it twice.
    _limitedBodies += int(limited) - int(b.limited);
    b.limited = limited;
    // A sleeping body would not show the new settings until something else woke it.
    if (!s.kinematic) rb.activate(true);
    b.applied = s;
}

void WorldImpl::RebuildOwnObject(ColliderProxy& c) {
    c.dirty = false;
    if (c.body && !c.trigger) return;  // part of its body's compound
    // Removed before the new one is made, so bodies resting on the old place are woken here and
    // those at the new place at the end.
    RemoveOwnObject(c);
    const Node& node = c.collider->GetNode();
    c.shape = CreateShape(c.desc, c.scale, node.Name());
    // The flag is already cleared, so an unusable shape is not tried or logged again until
    // something changes.
    if (!c.shape) return;
    c.shape->setUserPointer(&c);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setUserIndex(kTagCollider);
    object->setUserPointer(&c);
    // Under a body the trigger moves, so it is kinematic; anything else here stands still until
    // code moves it.
    int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    btTransform pose = ColliderPose(c);
    if (c.body) {
        // A trigger rides along with its body, placed from the body's simulated pose.
        c.local = NodeFrame(*c.body).inverse() * pose;
        // The body's pose times the inverse of com is the node's frame as the simulation sees it,
        // and the trigger's local pose is applied on top.
        pose = c.body->rb->getWorldTransform() * c.body->com.inverse() * c.local;
    }
    object->setWorldTransform(pose);
    // Added only once the shape, flags and transform are set, since Bullet computes the bounds and
    // asks the filter from them.
    _world->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static geometry sleeps (only waking bodies test against it); triggers test every step.
    object->forceActivationState(c.trigger || c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object = std::move(object);
    if (!c.body && !c.trigger) {
        btVector3 lo, hi;
        c.shape->getAabb(pose, lo, hi);
        WakeBodiesIn(lo, hi);
    }
}

void WorldImpl::RemoveOwnObject(ColliderProxy& c) {
    if (!c.object) return;
    // Only solid static geometry can hold a body up, so triggers wake nobody. The bounds are taken
    // now because the object is gone by the time they are used.
    const bool staticSolid = !(c.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                             c.object->isStaticObject();
    btVector3 lo, hi;
    if (staticSolid) c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
    _world->removeCollisionObject(c.object.get());
    c.object.reset();
    // Bodies resting on removed geometry must notice it is gone.
    if (staticSolid) WakeBodiesIn(lo, hi);
}

void WorldImpl::WakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex() == kTagBody) {
                auto* body = static_cast<BodyProxy*>(object->getUserPointer());
                if (!body->applied.kinematic) body->rb->activate(true);
            }
            // Returning true keeps the search going to the next object in the box.
            return true;
        }
    } waker;
    // A body at rest may float slightly above its support. The margin grows the box on each side,
    // so bounds from 0 to 1 also reach bodies between -0.05 and 1.05.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    _broadphase->aabbTest(lo - margin, hi + margin, waker);
}

void WorldImpl::SortWriteOrder() {
    _writeOrder.clear();
    for (auto& b : _bodies) _writeOrder.push_back(b.get());
    std::sort(_writeOrder.begin(), _writeOrder.end(), [](const BodyProxy* x, const BodyProxy* y) {
        // Writing a parent's pose also moves the nodes below it, so a body deeper down must write
        // last for its own pose to stand. The id settles ties, so the order does not depend on
        // slots, which change on removal.
        return x->depth != y->depth ? x->depth < y->depth : x->id < y->id;
    });
    _writeOrderDirty = false;
}

// World settings ----------------------------------------------------------------------------------------------

void WorldImpl::SetGravity(glm::vec3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (auto& b : _bodies) {
        // A body waiting for a rebuild gets the new value from ApplySettings then.
        if (b->dirty) continue;
        if (!b->applied.kinematic && b->applied.useGravity) b->rb->setGravity(ToBt(gravity));
        if (!b->applied.kinematic) b->rb->activate(true);
    }
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        ASH_LOG_ERROR("physics", "layer collision ({}, {}) names a layer outside 0..31; ignored", a, b);
        return;
    }
    // The matrix is kept symmetric: turning off (1, 3) clears bit 3 in row 1 and bit 1 in row 3.
    // MayPair relies on this and tests one direction only.
    const uint32_t rowA = collide ? _matrix[size_t(a)] | (1u << b) : _matrix[size_t(a)] & ~(1u << b);
    const uint32_t rowB = collide ? _matrix[size_t(b)] | (1u << a) : _matrix[size_t(b)] & ~(1u << a);
    // A call that changes nothing must not trigger the rebuild of every object that _matrixDirty
    // causes.
    if (rowA == _matrix[size_t(a)] && rowB == _matrix[size_t(b)]) return;
    _matrix[size_t(a)] = rowA;
    _matrix[size_t(b)] = rowB;
    _matrixDirty = true;
    _dirty = true;
}

ObjectInfo WorldImpl::InfoOf(const btCollisionObject& object) const {
    ObjectInfo info;
    // The user index says what the user pointer is, so it has to be checked before the cast.
    if (object.getUserIndex() == kTagBody) {
        const auto* b = static_cast<const BodyProxy*>(object.getUserPointer());
        info.body = b;
        info.dynamic = !b->applied.kinematic;
        info.layers = b->layerBits;
        info.collides = b->collideBits;
    } else if (object.getUserIndex() == kTagCollider) {
        const auto* c = static_cast<const ColliderProxy*>(object.getUserPointer());
        info.body = c->body;
        info.trigger = c->trigger;
        info.layers = 1u << c->layer;
        info.collides = _matrix[size_t(c->layer)];
    }
    return info;
}

bool WorldImpl::MayPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectInfo x = InfoOf(a);
    const ObjectInfo y = InfoOf(b);
    if (!x.body && !y.body) return false;                   // static against static
    if (x.body && x.body == y.body) return false;           // parts of one body
    if (!x.trigger && !y.trigger && !x.dynamic && !y.dynamic) return false;  // nothing to resolve or report
    // For bodies these are the combined bits of all children, so a pair may pass here and still
    // have some of its child pairs refused. Earlier, a trigger without a body is turned away from
    // static geometry, while one on a body may meet it.
    return (x.layers & y.collides) != 0;
}

ColliderProxy* WorldImpl::LeafOf(const btCollisionObject& object, int index) const {
    if (object.getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(object.getUserPointer());
    if (object.getUserIndex() == kTagBody) {
        const auto* b = static_cast<const BodyProxy*>(object.getUserPointer());
        // Without a compound the lone collider is the body's whole shape, and the child index has
        // no meaning. In the other case the result can be null, for a slot that Detach has
        // emptied.
        if (!b->compound) return b->solids.empty() ? nullptr : b->solids[0];
        if (index >= 0 && size_t(index) < b->solids.size()) return b->solids[size_t(index)];
    }
    return nullptr;
}

void WorldImpl::LimitDepenetration(btScalar timeStep, btScalar erp) {
    // The usual case with no limited body costs one comparison, and an erp of 0 would divide by
    // zero below.
    if (_limitedBodies == 0 || erp <= 0.f) return;
    const auto limitOf = [](const btCollisionObject* object) {
        if (object->getUserIndex() != kTagBody) return RigidBody::kUnlimited;
        return static_cast<const BodyProxy*>(object->getUserPointer())->applied.maxDepenetrationVelocity;
    };
    const int manifolds = _dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(m);
        // The stricter of the two bodies decides. Objects that are not bodies have no limit of
        // their own.
        const float limit = std::min(limitOf(manifold->getBody0()), limitOf(manifold->getBody1()));
        if (!(limit < RigidBody::kUnlimited)) continue;
        // The solver closes a depth d at d·erp/dt per step; a depth beyond this would exceed the limit.
        const btScalar deepest = -std::max(0.f, limit) * timeStep / erp;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            btManifoldPoint& point = manifold->getContactPoint(j);
            // Penetration is negative. With a limit of 2 per second, a step of 0.02 s and an erp
            // of 0.2, deepest is -0.2, so a contact at -0.5 is solved as if it were -0.2.
            // Shallower contacts keep their depth.
            if (point.m_distance1 < deepest) point.m_distance1 = deepest;
        }
    }
}

// Synchronisation with the scene ------------------------------------------------------------------------------

void WorldImpl::SyncFromScene() {
    // Settings are compared with the applied ones rather than announced, so changes that bypass a
    // setter are found too. Colliders go first because a moved child can mark its body dirty, and
    // the second loop then leaves that body to the rebuild.
    ShapeDesc desc;
    for (auto& up : _colliders) {
        ColliderProxy& c = *up;
        if (c.dirty) continue;
        const Node& node = c.collider->GetNode();
        c.collider->Describe(desc);
        if (!(desc == c.desc) || node.Layer() != c.layer || c.collider->IsTrigger() != c.trigger) {
            MarkDirty(c);
            continue;
        }
        const uint32_t version = node.TransformVersion();
        if (version != c.version) ColliderMoved(c, node, version);
    }
    for (auto& up : _bodies) {
        BodyProxy& b = *up;
        if (b.dirty) continue;
        const RigidBody& body = *b.body;
        const BodySettings& a = b.applied;
        if (a.mass != body._mass || a.kinematic != body._isKinematic || a.useGravity != body._useGravity ||
            a.drag != body._drag || a.angularDrag != body._angularDrag || a.constraints != body._constraints ||
            a.maxDepenetrationVelocity != body._maxDepenetrationVelocity || a.sleepThreshold != body._sleepThreshold)
            ApplySettings(b, false);
        // ApplySettings may just have asked for a rebuild, which reads the node's pose itself.
        if (b.dirty) continue;
        const Node& node = body.GetNode();
        if (node.TransformVersion() != b.version) Teleport(b, node);
    }
}

void WorldImpl::ColliderMoved(ColliderProxy& c, const Node& node, uint32_t version) {
    // Stored before the early returns, so the same move is not examined again in the next step.
    c.version = version;
    // The scale is part of the Bullet shape, so a new one means a new shape.
    if (node.WorldScale() != c.scale) {
        MarkDirty(c);
        return;
    }
    if (c.body && &c.body->body->GetNode() == &node) return;  // rides its own body's node
    if (BodyOf(node) != c.body) {  // re-parented under or away from a body
        MarkDirty(c);
        return;
    }
    if (!c.body) {
        if (c.object) {
            c.object->setWorldTransform(ColliderPose(c));
            _world->updateSingleAabb(c.object.get());
        }
        return;
    }
    const btTransform local = NodeFrame(*c.body).inverse() * ColliderPose(c);
    // Moving a body's node also changes the version of the nodes below it. The pose relative to
    // the body is then the same apart from rounding, and no rebuild is needed.
    if (NearlyEqual(local, c.local)) return;
    if (c.trigger) {
        c.local = local;
    } else {
        c.body->dirty = true;  // a child collider moved within its body: new compound
        _dirty = true;
    }
}

void WorldImpl::Teleport(BodyProxy& b, const Node& node) {
    b.version = node.TransformVersion();
    const int depth = DepthOf(node);
    if (depth != b.depth) _writeOrderDirty = true;
    b.depth = depth;
    // The body is placed so that its centre of mass lands where the node's new pose puts it. Its
    // velocities are left as they are.
    const btTransform pose = NodeFrame(b) * b.com;
    btRigidBody& rb = *b.rb;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);  // a teleport, not a motion: no velocity for kinematic bodies
    if (!b.applied.kinematic) rb.activate(true);
    _world->updateSingleAabb(&rb);
    MoveTriggers(b);
}

void WorldImpl::MoveTriggers(BodyProxy& b) {
    bool any = false;
    for (const ColliderProxy* c : b.colliders) any |= c->trigger && c->object;
    if (!any) return;
    // Back to the node's frame, because local poses are relative to the node and not to the centre
    // of mass.
    const btTransform frame = b.rb->getWorldTransform() * b.com.inverse();
    for (ColliderProxy* c : b.colliders) {
        if (!c->trigger || !c->object) continue;
        c->object->setWorldTransform(frame * c->local);
        _world->updateSingleAabb(c->object.get());
    }
}

void WorldImpl::WriteBack() {
    if (_writeOrderDirty) SortWriteOrder();
    for (BodyProxy* b : _writeOrder) {
        btRigidBody& rb = *b->rb;
        const bool active = rb.isActive();
        // A body that just fell asleep still moved during this step.
        const bool write = b->applied.kinematic ? b->kinematicMoved : (active || b->wasActive);
        b->wasActive = active;
        b->kinematicMoved = false;
        if (!write) continue;
        const btTransform pose = rb.getWorldTransform() * b->com.inverse();
        Node& node = b->body->GetNode();
        // An awake body at rest writes the pose it already has: the node's subtree is not marked moved.
        node.SetPoseIfMoved(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Without this, SyncFromScene would see the simulation's own write as a move by code and
        // teleport the body at the next step.
        b->version = node.TransformVersion();
        // Writing the node moved its colliders' nodes too; that is not a move by code.
        for (ColliderProxy* c : b->colliders) c->version = c->collider->GetNode().TransformVersion();
        // Bullet skips sleeping objects when it updates bounds, since forced updates are off, so
        // the last movement is entered here.
        if (!active) _world->updateSingleAabb(&rb);
        MoveTriggers(*b);
    }
}

// Stepping ----------------------------------------------------------------------------------------------------

void WorldImpl::RetireDestroyed() {
    if (_delivering) return;  // the delivery loop retires them itself
    RetireDestroyedNow();
    DeliverPending();
}

void WorldImpl::RetireDestroyedNow() {
    // An exit handler may lead back here during the delivery below; the outer loop will pick up
    // whatever it destroyed.
    if (_retiring) return;
    _retiring = true;
    // Exit handlers may destroy more: repeat until a pass finds nothing.
    for (;;) {
        // Candidates are collected first because Unregister moves the last proxy into the freed
        // slot, which would upset a loop over the lists themselves. They are held as refs, so one
        // that has gone in the meantime gives null and is skipped.
        _retireColliders.clear();
        _retireBodies.clear();
        for (auto& c : _colliders)
            if (c->collider->IsDestroying()) _retireColliders.emplace_back(c->collider);
        for (auto& b : _bodies)
            if (b->body->IsDestroying()) _retireBodies.emplace_back(b->body);
        if (_retireColliders.empty() && _retireBodies.empty()) break;
        const bool delivering = _delivering;
        _delivering = true;  // queue the exits; they are delivered after this pass
        for (auto& ref : _retireColliders)
            if (Collider* c = ref.Get()) Unregister(*c);
        for (auto& ref : _retireBodies)
            if (RigidBody* b = ref.Get()) Unregister(*b);
        // The earlier value is put back, so a call from within a delivery leaves the sending to
        // that delivery.
        _delivering = delivering;
        if (!_delivering) DeliverPending();
    }
    _retiring = false;
}

void WorldImpl::Step(float dt) {
    ASH_ASSERT(!_stepping && !_delivering);
    // Destroyed components must go first, because Unregister may not run once _stepping is set.
    // SyncFromScene then marks what changed and Prepare builds it, so the simulation starts from
    // the current scene.
    RetireDestroyed();
    SyncFromScene();
    Prepare();
    _stepping = true;
    ApplyMoves();
    for (auto& b : _bodies) {
        // Saved before the simulation, since gravity and the solver overwrite them.
        b->preLinear = b->rb->getLinearVelocity();
        b->preAngular = b->rb->getAngularVelocity();
    }
    const auto start = std::chrono::steady_clock::now();
    // With 0 substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating between steps.
    _world->stepSimulation(dt, 0, dt);
    _stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++_steps;
    WriteBack();
    // Bullet computed the bounds before it moved the bodies. This brings them up to the final
    // poses, so later box searches find objects where they now are.
    _world->updateAabbs();
    CollectContacts();
    _stepping = false;
}

PhysicsStats WorldImpl::Stats() const {
    PhysicsStats stats;
    for (const auto& b : _bodies) {
        stats.bodies += int(b->inWorld);
        stats.awakeBodies += int(b->inWorld && b->rb->isActive());
    }
    for (const auto& c : _colliders) stats.ownObjects += int(c->object != nullptr);
    stats.pairs = _world->getPairCache()->getNumOverlappingPairs();
    for (int m = 0; m < _dispatcher->getNumManifolds(); ++m) {
        const int points = _dispatcher->getManifoldByIndexInternal(m)->getNumContacts();
        // Bullet can hold a manifold for a pair whose boxes overlap but which does not touch, so
        // only those with points are counted.
        stats.manifolds += int(points > 0);
        stats.contacts += points;
    }
    stats.steps = _steps;
    stats.stepSeconds = _stepSeconds;
    return stats;
}

void WorldImpl::SyncTransforms() {
    ASH_ASSERT(!_stepping);
    // The same two calls that Step makes before simulating, so moves made by code reach Bullet
    // without time passing. Destroyed components are not retired here.
    SyncFromScene();
    Prepare();
}

}  // namespace ash::detail
