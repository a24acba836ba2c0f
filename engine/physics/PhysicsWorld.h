#pragma once
#include "engine/physics/PhysicsStats.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/System.h"

#include <glm/vec3.hpp>

#include <limits>
#include <memory>
#include <vector>

namespace ash {

class Collider;
class Scene;

namespace detail {
class WorldImpl;
}

/// The rigid-body simulation of one scene: its bodies and colliders, gravity, which layers collide, and the
/// scene queries. It advances by the application's fixed step (0.02 s by default) after the fixed-step
/// handlers, then delivers trigger and collision handlers. Node moves made by code and layer changes take
/// effect at the next step (or at SyncTransforms); shapes added, removed or resized and collision-matrix
/// changes are seen by the very next query. Handlers go to every component of both nodes (and of the body's
/// node for a child collider), pairs in the order their colliders were created.
///
/// Game code reaches it through its scene: PhysicsWorld::Of(scene), or Install(scene) once at set-up.
class PhysicsWorld final : public System {
public:
    static constexpr float kDefaultGravity = -9.81f;
    /// Stands for an unbounded query distance (metres).
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Joins the colliders and bodies already live in `scene`; add the result to that same scene.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, or nullptr when it has none.
    static PhysicsWorld* Of(const Scene& scene);
    /// The scene's world, created and added to the scene on first use.
    static PhysicsWorld& Install(Scene& scene);

    glm::vec3 Gravity() const;
    /// m/s²; (0, -9.81, 0) by default. Wakes every body.
    void SetGravity(glm::vec3 gravity);

    /// Whether colliders on layers a and b (0..31) collide and report contacts; true for every pair by default.
    /// Queries are not affected (they take a layer mask). Out-of-range layers are logged and ignored.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // Queries. Every query sees the world as of the last step plus shapes added or removed since; a mask
    // keeps colliders whose node layer bit is set. Results are transient pointers (see RaycastHit).

    /// Colliders touching or inside the sphere, in a stable order (oldest collider first).
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Include);
    /// The same into a caller's buffer: writes at most `capacity` colliders (the oldest ones when more touch)
    /// and returns how many it wrote. Makes no heap allocation once the world has served a query of that size.
    int OverlapSphereInto(glm::vec3 centre, float radius, Collider** results, int capacity,
                              uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    /// Nearest hit of the ray from `origin` along `direction` (need not be unit) within `maxDistance` metres.
    /// False (and `hit` untouched) when nothing is hit or the direction is zero. A ray starting inside a
    /// shape does not hit that shape.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    /// The nearest hit of the unbounded ray (Raycast with kInfinity) when it lies within `reach` metres of the
    /// origin; false when it lies farther or there is none. Each collider's hit is computed along the whole
    /// ray, so a hit within reach is the unbounded ray's to the bit, but the search stops at `reach`: far
    /// cheaper when the caller knows where the answer it wants must be.
    bool RaycastWithin(glm::vec3 origin, glm::vec3 direction, float reach, RaycastHit& hit,
                       uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    /// Every collider on the ray, once each (its nearest hit), nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Include);
    /// Nearest hit of a sphere of `radius` swept from `origin` along `direction`. Colliders that the sphere
    /// already touches at its start are not reported. `hit.distance` is how far the centre travelled.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);

    /// Applies node moves, layer changes and shape changes made since the last step now, so queries see them.
    void SyncTransforms();

    // System
    void FixedStep(Scene& scene, float dt) override;
    void DeliverContacts(Scene& scene) override;
    /// Last call before the frame's destruction: what was destroyed leaves now, exits delivered.
    void AfterUpdate(Scene& scene) override;

    /// Counts as of now, and the cost of the latest step (collision detection, solver and integration; not
    /// our bookkeeping around it).
    PhysicsStats Stats() const;

    /// The implementation, for the physics components.
    detail::WorldImpl& Impl() { return *_impl; }

private:
    std::unique_ptr<detail::WorldImpl> _impl;
};

}  // namespace ash
