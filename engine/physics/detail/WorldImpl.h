#pragma once
// The Bullet side of a PhysicsWorld: one proxy per registered collider and body, the dynamics world, contact
// bookkeeping and queries. Single-threaded; never calls game code while Bullet is inside a step.
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsStats.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBodyConstraints.h"
#include "engine/physics/detail/ShapeDesc.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <compare>
#include <memory>
#include <vector>

namespace ash {
class Collider;
class Component;
class Node;
class RigidBody;
class Scene;
}  // namespace ash

namespace ash::detail {

class WorldImpl;
struct BodyProxy;
struct MeshBvh;

/// What the user pointer of one of our btCollisionObjects is (stored in its user index).
enum ObjectTag : int { kTagBody = 1, kTagCollider = 2 };

struct ColliderProxy {
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;  // valid while registered
    Ref<Collider> ref;
    uint64_t id = 0;  // the component's sequence: stable order for contacts and query results
    size_t slot = 0;  // index in WorldImpl::_colliders

    // The collider as last built.
    ShapeDesc desc;
    std::shared_ptr<const MeshBvh> mesh;  // keeps desc.mesh alive while Bullet uses it
    glm::vec3 scale{1.f};
    int layer = 0;
    bool trigger = false;
    bool dirty = true;
    uint32_t version = 0;  // node transform version last seen

    BodyProxy* body = nullptr;  // attachment as built; nullptr: static
    btTransform local = btTransform::getIdentity();  // pose in the body node's frame (attached colliders)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and every trigger
    int child = -1;                             // index in the body's compound (solid attached colliders)
    int pairs = 0;                              // reported contact pairs it is part of
    bool meshOnBodyReported = false;
};

/// A body's settings as applied to Bullet, to notice changes made by any route.
struct BodySettings {
    float mass = 1.f;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.f;
    float angularDrag = 0.f;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;
    float maxDepenetrationVelocity = 0.f;
    float sleepThreshold = 0.f;
    bool operator==(const BodySettings&) const = default;
};

struct BodyProxy {
    WorldImpl* world = nullptr;
    RigidBody* body = nullptr;  // valid while registered
    uint64_t id = 0;
    size_t slot = 0;

    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // with two solid colliders or more; one is used directly
    std::vector<ColliderProxy*> colliders;  // attached, solid and trigger, by id
    std::vector<ColliderProxy*> solids;     // by compound child index; nullptr once removed (until rebuilt)

    /// Pose of a solid collider in the body's centre-of-mass frame.
    btTransform ChildTransform(size_t i) const {
        return compound ? compound->getChildTransform(int(i)) : btTransform::getIdentity();
    }
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // still referenced by the compound until rebuilt
    btTransform com = btTransform::getIdentity();  // centre-of-mass frame in the node's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};       // principal inertia per kilogram
    BodySettings applied;
    uint32_t layerBits = 0;    // layers of its solid colliders
    uint32_t collideBits = 0;  // layers those collide with

    uint32_t version = 0;  // node transform version last seen or written
    int depth = 0;         // node depth: parents write their pose before children
    bool dirty = true;
    bool inWorld = false;
    bool wasActive = false;
    bool kinematicMoved = false;
    bool limited = false;  // counted in WorldImpl::_limitedBodies

    bool movePosition = false;
    bool moveRotation = false;
    glm::vec3 targetPosition{0.f};
    glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
    btVector3 preLinear{0, 0, 0};  // velocities before the step, for the relative velocity of new contacts
    btVector3 preAngular{0, 0, 0};
};

/// What the broadphase and the queries need to know about one Bullet object.
struct ObjectInfo {
    const BodyProxy* body = nullptr;  // the object's body (a body's own object, or the body a trigger follows)
    bool trigger = false;
    bool dynamic = false;
    uint32_t layers = 0;
    uint32_t collides = 0;
};

class WorldImpl {
public:
    explicit WorldImpl(Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    static WorldImpl& Of(const ColliderProxy& proxy) { return *proxy.world; }
    static WorldImpl& Of(const BodyProxy& proxy) { return *proxy.world; }
    /// The nearest enabled RigidBody on the node or above, whether or not any world simulates it.
    static RigidBody* NearestBody(const Node& node);

    // Registration, from the components' enable and disable handlers.
    void Register(Collider& collider);
    /// Ends its contacts; their exit handlers run now unless `report` is false (the collider is being deleted).
    /// `finishing`: its node is being torn down, so components there that are being destroyed get no exit.
    void Unregister(Collider& collider, bool report = true, bool finishing = false);
    void MarkDirty(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    /// A setting of the body changed: applied now (or at the next use when it needs a rebuild).
    void SettingsChanged(RigidBody& body);
    /// The body's Bullet object, built and up to date; nullptr when the body is not registered here.
    btRigidBody* Built(RigidBody& body);
    btTransform NodeFrame(const BodyProxy& body) const;

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (_matrix[size_t(a)] >> b) & 1u; }
    uint32_t CollisionRow(int layer) const { return _matrix[size_t(layer)]; }

    void Step(float dt);
    PhysicsStats Stats() const;
    void DeliverPending();
    void SyncTransforms();
    /// Takes colliders and bodies destroyed this frame out of the simulation now, delivering their exits
    /// while everything they touch still lives (their scene handlers only run at the end of the frame).
    void RetireDestroyed();

    // Queries (Queries.cpp).
    int OverlapSphere(glm::vec3 centre, float radius, uint32_t mask, QueryTriggers triggers, Collider** out,
                      int capacity);
    void OverlapSphere(glm::vec3 centre, float radius, uint32_t mask, QueryTriggers triggers,
                       std::vector<Collider*>& out);
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, uint32_t mask,
                 QueryTriggers triggers);
    bool RaycastWithin(glm::vec3 origin, glm::vec3 direction, float reach, RaycastHit& hit, uint32_t mask,
                       QueryTriggers triggers);
    void RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask, QueryTriggers triggers,
                    std::vector<RaycastHit>& out);
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    uint32_t mask, QueryTriggers triggers);

    // For Bullet callbacks.
    ObjectInfo InfoOf(const btCollisionObject& object) const;
    bool MayPair(const btCollisionObject& a, const btCollisionObject& b) const;
    /// The collider a contact or query result on `object` refers to; `index` is the compound child for bodies.
    ColliderProxy* LeafOf(const btCollisionObject& object, int index) const;
    /// Caps how deep an overlap the solver sees for bodies with a depenetration speed limit, so it never pushes
    /// them out faster than that limit.
    void LimitDepenetration(btScalar timeStep, btScalar erp);

private:
    struct PairKey {
        uint64_t lo = 0;
        uint64_t hi = 0;
        uint8_t kind = 0;  // kTriggerPair or kCollisionPair
        auto operator<=>(const PairKey&) const = default;
    };
    struct PointRecord {
        PairKey key;
        uint32_t order;  // manifold order, for a deterministic sort
        ColliderProxy* a;
        ColliderProxy* b;
        ContactPoint point;  // seen from a: the normal points from b to a
    };
    struct ReportedPair {
        PairKey key;
        ColliderProxy* a;
        ColliderProxy* b;
    };
    struct CurrentPair {
        PairKey key;
        ColliderProxy* a;
        ColliderProxy* b;
        uint32_t first;  // its points in _points
        uint32_t count;
    };
    enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct ContactEvent {
        EventKind kind;
        PairKey key;
        Ref<Collider> a;
        Ref<Collider> b;
        uint32_t first = 0;
        uint32_t count = 0;
        glm::vec3 relative{0.f};  // velocity of b relative to a
        glm::vec3 normal{0.f};    // from b towards a
        bool finishing = false;   // sent while a side is torn down: skip its components being destroyed
    };
    struct RayRecord {
        ColliderProxy* collider;
        btScalar fraction;
        btVector3 normal;
    };
    class DynamicsWorld;
    class PairFilter;

    // Registration and building (WorldImpl.cpp).
    void Prepare();
    void Attach(ColliderProxy& c);
    void Detach(ColliderProxy& c);
    void Snapshot(ColliderProxy& c);
    void RebuildBody(BodyProxy& b);
    /// Pushes the component's settings to Bullet; `rebuilding` when called from RebuildBody (otherwise a
    /// switch between kinematic and dynamic only marks the body for a rebuild).
    void ApplySettings(BodyProxy& b, bool rebuilding);
    void RebuildOwnObject(ColliderProxy& c);
    void RemoveOwnObject(ColliderProxy& c);
    void WakeBodiesIn(const btVector3& lo, const btVector3& hi);
    void MarkDirty(ColliderProxy& c);
    BodyProxy* BodyOf(const Node& node) const;
    btTransform ColliderPose(const ColliderProxy& c) const;
    void SyncFromScene();
    void ColliderMoved(ColliderProxy& c, const Node& node, uint32_t version);
    void Teleport(BodyProxy& b, const Node& node);
    void MoveTriggers(BodyProxy& b);
    void WriteBack();
    void SortWriteOrder();

    // Moves (Motion.cpp).
    void ApplyMoves();
    glm::vec3 Slide(BodyProxy& b, const btTransform& from, glm::vec3 target);
    bool SweepBody(BodyProxy& b, const btTransform& from, const btTransform& to, const btVector3& direction,
                   btScalar& fraction, btVector3& normal);

    // Contacts (Contacts.cpp).
    void CollectContacts();
    void AddEvent(EventKind kind, const PairKey& key, const ColliderProxy& a, const ColliderProxy& b,
                  bool finishing = false);
    void DropPairsOf(ColliderProxy& c, bool report, bool finishing);
    void RetireDestroyedNow();
    bool IsReported(const PairKey& key) const;
    void DeliverOne(const ContactEvent& e);
    void SendTo(Collider& self, const Ref<Collider>& other, const ContactEvent& e, bool flipped);
    btVector3 VelocityAt(const ColliderProxy& c, const btVector3& point) const;

    // Queries (Queries.cpp).
    void Overlap(const btVector3& centre, btScalar radius, uint32_t mask, bool triggers,
                 std::vector<ColliderProxy*>& out);

    Scene& _scene;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;  // a DynamicsWorld
    std::unique_ptr<PairFilter> _filter;
    btEmptyShape _empty;  // the shape of a body with no solid collider

    std::vector<std::unique_ptr<ColliderProxy>> _colliders;  // registration order
    std::vector<std::unique_ptr<BodyProxy>> _bodies;
    std::vector<BodyProxy*> _writeOrder;  // by depth, then id
    bool _writeOrderDirty = false;
    bool _dirty = false;
    bool _matrixDirty = false;
    std::array<uint32_t, 32> _matrix;
    glm::vec3 _gravity{0.f, -9.81f, 0.f};
    int _limitedBodies = 0;
    bool _stepping = false;
    bool _delivering = false;
    bool _retiring = false;
    uint64_t _steps = 0;
    double _stepSeconds = 0.0;

    std::vector<PointRecord> _points;
    std::vector<CurrentPair> _current;
    std::vector<ReportedPair> _reported;  // sorted by key
    std::vector<ReportedPair> _reportedNext;
    std::vector<ContactEvent> _events;
    std::vector<ContactPoint> _contactPool;
    std::vector<ContactPoint> _flipped;
    std::vector<Ref<Component>> _recipients;

    std::vector<ColliderProxy*> _overlap;
    std::vector<ColliderProxy*> _castStart;
    std::vector<RayRecord> _rayHits;
    std::vector<Collider*> _colliderScratch;
    std::vector<Ref<Collider>> _retireColliders;
    std::vector<Ref<RigidBody>> _retireBodies;
    std::vector<btScalar> _masses;
};

}  // namespace ash::detail
