// Overlap, ray and sphere-cast queries: layer masks, triggers, ordering, edge cases.
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

#include <limits>

namespace ash::test {
namespace {

// Runs queries against a row of four colliders placed so that every answer can be worked out by
// hand: along x, "solid" covers -0.5 to 0.5, "zone" 1.5 to 2.5, "ball" 3.5 to 4.5 and "far" 9.5 to
// 10.5. Layer numbers become mask bits, or-ed together when a query accepts several layers. Tables
// of cases drive the overlap and ray tests, and results are compared by node name. Only the last
// test steps the world, to show when a moved node reaches the queries.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

// Along the x axis, oldest first: a static sphere (layer 1), a trigger box (layer 2), a dynamic ball (layer 1)
// and a static box (layer 3) further out.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        solid = scene.CreateNode("solid");
        solid->SetLayer(1);
        solid->AddComponent<SphereCollider>()->SetRadius(0.5f);
        zone = Trigger("zone", {2.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 2);
        ball = Ball("ball", {4.f, 0.f, 0.f}, 0.5f, 1.f, 1);
        // Without this the ball would start to fall as soon as a test steps the world, and its
        // expected positions would no longer hold.
        ball->GetComponent<RigidBody>()->SetUseGravity(false);
        far = StaticBox("far", {10.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 3);
    }

    // Keeps the order of the query's result, so comparing the names also checks the oldest-first
    // ordering. Entries must not be null.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* c : colliders) names.push_back(c->GetNode().Name());
        return names;
    }

    Node* solid = nullptr;
    Node* zone = nullptr;
    Node* ball = nullptr;
    Node* far = nullptr;
};

TEST_F(QueryTest, OverlapSphereHonoursLayerMaskAndTriggers) {
    struct Case {
        glm::vec3 centre;
        float radius;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    // The first seven cases are centred on the zone, 1.5 from the surfaces of both spheres and 7.5
    // from "far". At x = 9 the near face of "far" is 0.5 away, just out of reach of 0.49. A radius
    // of zero still finds what contains the point, while a negative one finds nothing.
    const Case cases[] = {
        {{2.f, 0.f, 0.f}, 2.1f, kAllLayers, QueryTriggers::Include, {"solid", "zone", "ball"}},
        {{2.f, 0.f, 0.f}, 2.1f, kAllLayers, QueryTriggers::Ignore, {"solid", "ball"}},
        {{2.f, 0.f, 0.f}, 2.1f, Bit(2), QueryTriggers::Include, {"zone"}},
        {{2.f, 0.f, 0.f}, 2.1f, Bit(2), QueryTriggers::Ignore, {}},
        {{2.f, 0.f, 0.f}, 2.1f, Bit(1) | Bit(3), QueryTriggers::Include, {"solid", "ball"}},
        {{2.f, 0.f, 0.f}, 1.4f, kAllLayers, QueryTriggers::Include, {"zone"}},  // 1.5 to the spheres' surfaces
        {{2.f, 0.f, 0.f}, 1.5f, kAllLayers, QueryTriggers::Include, {"solid", "zone", "ball"}},  // touching counts
        {{9.f, 0.f, 0.f}, 0.49f, kAllLayers, QueryTriggers::Include, {}},
        {{10.f, 0.f, 0.f}, 0.f, kAllLayers, QueryTriggers::Include, {"far"}},  // a point inside
        {{0.f, 0.f, 0.f}, -1.f, kAllLayers, QueryTriggers::Include, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre x " << c.centre.x << " radius " << c.radius << " mask " << c.mask
                                        << " triggers " << int(c.triggers));
        EXPECT_EQ(Names(world.OverlapSphere(c.centre, c.radius, c.mask, c.triggers)), c.expected);
    }
}

TEST_F(QueryTest, OverlapSphereNonAllocFillsUpToCapacityOldestFirst) {
    Collider* buffer[4] = {};
    EXPECT_EQ(world.OverlapSphereInto({2.f, 0.f, 0.f}, 2.1f, buffer, 4), 3);
    // Three colliders are in reach, so the fourth slot must keep the null it was initialised with.
    EXPECT_EQ(buffer[3], nullptr);
    // With room for two, the return value is the number written, not the number found, and the
    // youngest match, "ball", is the one dropped.
    EXPECT_EQ(world.OverlapSphereInto({2.f, 0.f, 0.f}, 2.1f, buffer, 2), 2);
    EXPECT_EQ(Names({buffer[0], buffer[1]}), (std::vector<std::string>{"solid", "zone"}));
    // Zero capacity and a null buffer both give a count of 0, whatever is in reach.
    EXPECT_EQ(world.OverlapSphereInto({2.f, 0.f, 0.f}, 2.1f, buffer, 0), 0);
    EXPECT_EQ(world.OverlapSphereInto({2.f, 0.f, 0.f}, 2.1f, nullptr, 4), 0);
}

TEST_F(QueryTest, RaycastReportsTheNearestAcceptedHit) {
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // Distances run from x = -10 to the near faces: -0.5 for "solid" gives 9.5, 1.5 for "zone"
    // gives 11.5 and 9.5 for "far" gives 19.5. Masking out layer 1 uncovers the zone, and ignoring
    // triggers then uncovers "far". An empty mask hits nothing.
    const Case cases[] = {
        {kAllLayers, QueryTriggers::Include, "solid", 9.5f},
        {Bit(2) | Bit(1) | Bit(3), QueryTriggers::Include, "solid", 9.5f},
        {Bit(2) | Bit(3), QueryTriggers::Include, "zone", 11.5f},
        {Bit(2) | Bit(3), QueryTriggers::Ignore, "far", 19.5f},
        {Bit(2), QueryTriggers::Ignore, nullptr, 0.f},
        {0u, QueryTriggers::Include, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << int(c.triggers));
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come back in world units, not as
        // multiples of the direction vector.
        const bool any = world.Raycast({-10.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, 100.f, hit, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->GetNode().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, -10.f + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
        EXPECT_EQ(hit.body, nullptr);  // all of these are static
    }
    RaycastHit hit;
    // A ray straight down at x = 4 reaches the one collider here that has a rigid body, so
    // hit.body must now be filled in.
    ASSERT_TRUE(world.Raycast({4.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "ball");
    EXPECT_EQ(hit.body, ball->GetComponent<RigidBody>());
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
}

TEST_F(QueryTest, RaycastEdgeCases) {
    RaycastHit hit;
    // A marker no real hit could produce; it must survive all the failed casts below.
    hit.distance = -7.f;
    EXPECT_FALSE(world.Raycast({-10.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f, hit));    // no direction
    // The surface of "solid" is 9.5 away, so a reach of 9.4 ends 0.1 in front of it.
    EXPECT_FALSE(world.Raycast({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 9.4f, hit));     // stops short
    EXPECT_FALSE(world.Raycast({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -1.f, hit));
    EXPECT_FALSE(world.Raycast({0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 100.f, hit));      // starts inside "solid"
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({nan, 0.f, 0.f}, {1.f, 0.f, 0.f}, 100.f, hit));
    EXPECT_EQ(hit.distance, -7.f);  // untouched on a miss
    EXPECT_TRUE(world.Raycast({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, PhysicsWorld::kInfinity, hit));
}

// A bounded search must give the unbounded ray's own answer bit for bit (callers compare it with earlier
// runs), or nothing when that answer lies beyond the reach.
TEST_F(QueryTest, RaycastWithinGivesTheUnboundedRaysHitOrNothing) {
    struct Case {
        glm::vec3 origin;
        glm::vec3 direction;
        float reach;
        uint32_t mask;
        const char* expected;  // nullptr: no hit within reach
    };
    // Reach is measured in world units even when the direction is not unit length, as with {3, 0,
    // 0}. "far" lies at 19.5, so a reach of 15 finds nothing. The slightly slanted ray has less
    // convenient numbers, which makes it a harder test of bitwise equality. The downward ray meets
    // the top of the ball after 4.5, within its 4.6.
    const Case cases[] = {
        {{-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 10.5f, kAllLayers, "solid"},
        {{-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 9.f, kAllLayers, nullptr},  // the hit lies at 9.5
        {{-10.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, 1000.f, Bit(3), "far"},
        {{-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 15.f, Bit(3), nullptr},
        {{-10.f, 0.05f, 0.f}, {1.f, 0.f, 0.01f}, 12.f, kAllLayers, "solid"},
        {{4.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 4.6f, kAllLayers, "ball"},
        {{-10.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f, kAllLayers, nullptr},  // no direction
        {{-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -1.f, kAllLayers, nullptr},
        {{0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 100.f, kAllLayers, nullptr},  // starts inside "solid"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin x " << c.origin.x << " reach " << c.reach << " mask " << c.mask);
        RaycastHit within;
        const bool any = world.RaycastWithin(c.origin, c.direction, c.reach, within, c.mask, QueryTriggers::Ignore);
        ASSERT_EQ(any, c.expected != nullptr);
        // On a miss there is no hit to compare, and the unbounded ray may well find one beyond the
        // reach.
        if (!any) continue;
        RaycastHit whole;
        ASSERT_TRUE(world.Raycast(c.origin, c.direction, PhysicsWorld::kInfinity, whole, c.mask, QueryTriggers::Ignore));
        EXPECT_EQ(within.collider->GetNode().Name(), c.expected);
        EXPECT_EQ(within.collider, whole.collider);
        EXPECT_EQ(within.body, whole.body);
        // Exact comparison is deliberate here and on the next two lines: a tolerance would hide a
        // bounded search that computes its hit differently.
        EXPECT_EQ(within.distance, whole.distance);
        EXPECT_EQ(within.point, whole.point);
        EXPECT_EQ(within.normal, whole.normal);
        EXPECT_LE(within.distance, c.reach);
    }
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    // Two parallel quads in one mesh collider: the ray crosses it twice but it is reported once.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0.f, -1.f, -1.f}, {0.f, 1.f, -1.f}, {0.f, 1.f, 1.f}, {0.f, -1.f, 1.f},
                      {1.f, -1.f, -1.f}, {1.f, 1.f, -1.f}, {1.f, 1.f, 1.f}, {1.f, -1.f, 1.f}};
    // Two triangles per quad, sharing the diagonal from corner 0 to 2 and from 4 to 6. The ray at
    // y = z = 0 runs through both diagonals, so it touches triangle edges as well as two separate
    // surfaces.
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    Node* panes = scene.CreateNode("panes");
    panes->SetPosition({6.f, 0.f, 0.f});
    panes->AddComponent<MeshCollider>()->SetMesh(mesh);

    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : world.RaycastAll({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f})) {
        names.push_back(hit.collider->GetNode().Name());
        distances.push_back(hit.distance);
    }
    // "panes" was created last but comes before "far", so this list is ordered by distance and not
    // by age as overlaps are.
    EXPECT_EQ(names, (std::vector<std::string>{"solid", "zone", "ball", "panes", "far"}));
    ASSERT_EQ(distances.size(), 5u);
    // The first pane stands at x = 6, which is 16 from the origin of the ray; the second, at 17,
    // must not be the one reported.
    EXPECT_NEAR(distances[3], 16.f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));

    // Ignoring triggers drops "zone" and leaves the other four.
    EXPECT_EQ(world.RaycastAll({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 100.f, kAllLayers, QueryTriggers::Ignore).size(), 4u);
    // A reach of 5 ends at x = -5, well short of "solid".
    EXPECT_TRUE(world.RaycastAll({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 5.f).empty());
}

TEST_F(QueryTest, SphereCastFindsTheNearestShapeInItsPathButNotWhatItStartsIn) {
    RaycastHit hit;
    // Starting inside the trigger: the trigger is not in the way, the ball is.
    ASSERT_TRUE(world.SphereCast({2.f, 0.f, 0.f}, 0.25f, {1.f, 0.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "ball");
    EXPECT_NEAR(hit.distance, 4.f - 0.5f - 0.25f - 2.f, 2e-3f);  // how far the centre went
    EXPECT_NEAR(hit.point.x, 3.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    EXPECT_EQ(hit.body, ball->GetComponent<RigidBody>());

    // A sphere passing above the small shapes but wide enough to graze them.
    ASSERT_TRUE(world.SphereCast({-5.f, 1.2f, 0.f}, 0.8f, {1.f, 0.f, 0.f}, 30.f, hit, kAllLayers,
                                 QueryTriggers::Ignore));
    // The radii add up to 0.8 + 0.5 = 1.3, more than the 1.2 between the path and the centre of
    // "solid", so the sphere touches it.
    EXPECT_EQ(hit.collider->GetNode().Name(), "solid");
    // With radius 0.5 the sum is only 1.0, and the sphere's underside at y = 0.7 also clears the
    // boxes, whose tops are at 0.5.
    EXPECT_FALSE(world.SphereCast({-5.f, 1.2f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 30.f, hit));
    EXPECT_FALSE(world.SphereCast({-5.f, 0.f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 30.f, hit, Bit(5)));
}

TEST_F(QueryTest, QueriesSeeShapesAddedOrRemovedWithoutAStep) {
    Node* late = StaticBox("late", {0.f, 5.f, 0.f}, {1.f, 1.f, 1.f});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "late");
    late->GetComponent<BoxCollider>()->SetSize({1.f, 3.f, 1.f});
    ASSERT_TRUE(world.Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
    // Growing the height from 1 to 3 around y = 5 moves the top from 5.5 to 6.5, and the next ray
    // sees it with no step in between.
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    late->SetActive(false);
    ASSERT_TRUE(world.Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "solid");
}

TEST_F(QueryTest, NodeMovesReachQueriesAtTheNextStepOrOnSync) {
    Steps(1);  // built where they stand
    far->SetPosition({10.f, 50.f, 0.f});
    // Unlike a change of size or activity, a changed node position is not picked up by the query
    // itself: "far" is not found at its new place until the transforms are synced.
    EXPECT_EQ(world.OverlapSphere({10.f, 50.f, 0.f}, 1.f).size(), 0u);
    world.SyncTransforms();
    EXPECT_EQ(Names(world.OverlapSphere({10.f, 50.f, 0.f}, 1.f)), (std::vector<std::string>{"far"}));
    ball->SetPosition({4.f, 50.f, 0.f});
    Steps(1);
    EXPECT_EQ(Names(world.OverlapSphere({4.f, 50.f, 0.f}, 1.f)), (std::vector<std::string>{"ball"}));
}

}  // namespace
}  // namespace ash::test
