/*
 * Builds scene nodes with colliders, gathers them into triangle geometry and checks what arrives.
 * One test compares the gathered bounds with the collider's own, the next checks which colliders
 * are taken at all, and the last bakes a small gathered level and walks it. The fixture owns the
 * application whose scene holds the nodes, and the tables' functions receive the fixture so they
 * can add nodes to it. Each gather starts from a given root, which keeps the cases apart although
 * they share one scene.
 */
#include "engine/nav/NavGather.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace ash::test {
namespace {

// Seeds the box with the first vertex, so the geometry must hold at least one. Starting from a
// zero box would wrongly pull the origin into the bounds.
Aabb BoundsOf(const NavGeometry& g) {
    Aabb box{g.vertices.front(), g.vertices.front()};
    for (glm::vec3 v : g.vertices) box.Encapsulate(v);
    return box;
}

/// A 6 x 4 ramp rising 2 m along +X from the origin, wound downwards as an exporter may leave it.
std::shared_ptr<const TriangleMesh> DownwardRamp() {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0.f, 0.f, -2.f}, {0.f, 0.f, 2.f}, {6.f, 2.f, 2.f}, {6.f, 2.f, -2.f}};
    // For the first triangle b - a = (6, 2, 4) and c - a = (0, 0, 4), whose cross product is (8,
    // -24, 0): the negative y is what makes it face down.
    mesh->indices = {0, 2, 1, 0, 3, 2};  // cross(b - a, c - a) points down
    return mesh;
}

class NavGatherTest : public ::testing::Test {
public:  // the case tables build through these
    // Position, rotation and scale are all relative to the parent, so a case can put a transform
    // on the parent and check that it carries down.
    Node* Make(Node* parent, const char* name, glm::vec3 position, glm::quat rotation = kIdentity,
               glm::vec3 scale = glm::vec3(1.f)) {
        Node* node = scene.CreateNode(name, parent);
        node->SetLocalPosition(position);
        node->SetLocalRotation(rotation);
        node->SetLocalScale(scale);
        return node;
    }
    static BoxCollider* Box(Node* node, glm::vec3 size) {
        auto* box = node->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    Application app;
    // Bound to the application's scene, so it must stay declared after app: members are
    // initialised in declaration order.
    Scene& scene = app.GetScene();
};

// Agents must avoid exactly what bodies collide with, so each shape is compared with the physics' own bounds.
TEST_F(NavGatherTest, ShapesMatchThePhysicsBounds) {
    struct Case {
        const char* what;
        std::function<Collider*(NavGatherTest&, Node*)> make;
        float tolerance;  // round shapes are tessellated inside their true surface
    };
    const Case cases[] = {
        {"turned, scaled box with an offset centre",
         [](NavGatherTest& t, Node* root) {
             // Turn, uneven scale and offset centre are combined because a wrong order of applying
             // them would shift or skew the bounds. Each of the three alone could hide that.
             BoxCollider* box = Box(t.Make(root, "box", {3.f, 1.f, -2.f}, Yaw(30.f), {2.f, 1.f, 0.5f}), {1.f, 2.f, 4.f});
             box->SetCenter({0.5f, 1.f, 0.f});
             return box;
         },
         1e-3f},
        {"sphere scaled by its largest axis",
         [](NavGatherTest& t, Node* root) {
             // Scale (1, 3, 2) has a different value on each axis. With the largest one in charge,
             // radius 0.5 becomes 1.5, and using another axis would miss by far more than the
             // tolerance.
             auto* sphere =
                 t.Make(root, "sphere", {0.f, 2.f, 5.f}, kIdentity, {1.f, 3.f, 2.f})->AddComponent<SphereCollider>();
             sphere->SetRadius(0.5f);
             return sphere;
         },
         0.05f},
        {"capsule along X, child of a moved parent",
         [](NavGatherTest& t, Node* root) {
             // The parent's quarter turn makes the capsule's local X run along world Z. Its bounds
             // are then 3 m long in z and 0.8 m wide in x, so dropping the parent's rotation would
             // swap the two.
             Node* parent = t.Make(root, "parent", {10.f, 0.f, 0.f}, Yaw(90.f));
             auto* capsule = t.Make(parent, "capsule", {0.f, 1.f, 2.f})->AddComponent<CapsuleCollider>();
             capsule->SetDirection(CapsuleCollider::Direction::X);
             capsule->SetRadius(0.4f);
             capsule->SetHeight(3.f);
             return capsule;
         },
         0.05f},
        {"capsule along Z, stretched",
         [](NavGatherTest& t, Node* root) {
             auto* capsule =
                 t.Make(root, "capsule", {-4.f, 1.f, 0.f}, kIdentity, {2.f, 1.f, 3.f})->AddComponent<CapsuleCollider>();
             capsule->SetDirection(CapsuleCollider::Direction::Z);
             capsule->SetRadius(0.5f);
             capsule->SetHeight(2.f);
             return capsule;
         },
         0.05f},
        {"mirrored mesh with an offset centre",
         [](NavGatherTest& t, Node* root) {
             // A negative x scale together with a turn moves the off-centre ramp to the other side
             // of its node. Bounds say nothing about winding, so this row checks placement alone.
             auto* mesh =
                 t.Make(root, "mesh", {1.f, 0.f, 1.f}, Yaw(45.f), {-1.f, 1.f, 2.f})->AddComponent<MeshCollider>();
             mesh->SetMesh(DownwardRamp());
             mesh->SetCenter({0.f, 0.5f, 0.f});
             return mesh;
         },
         1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A root of its own per row, so colliders made by earlier rows, which stay in the scene,
        // are not gathered again.
        Node* root = scene.CreateNode("case");
        const Collider* collider = c.make(*this, root);
        NavGeometry g;
        // Fatal because BoundsOf reads the first vertex, which does not exist if nothing was
        // gathered.
        ASSERT_EQ(GatherStaticColliders(*root, g), 1u);
        const Aabb expect = collider->Bounds();
        const Aabb got = BoundsOf(g);
        // Both ends of each axis are compared, so a shape with the right size in the wrong place
        // fails too.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got.min[k], expect.min[k], c.tolerance) << "axis " << k;
            EXPECT_NEAR(got.max[k], expect.max[k], c.tolerance) << "axis " << k;
        }
    }
}

// Starts each row from the same box, which is gathered, and changes one thing about it. The rows
// with a body show that a kinematic one also rules a collider out, that a parent's body counts for
// its children, and that a disabled body does not.
TEST_F(NavGatherTest, OnlyEnabledStaticSolidCollidersCount) {
    constexpr int kPropsLayer = 9;
    struct Case {
        const char* what;
        std::function<void(NavGatherTest&, Node*)> setUp;  // given a node that holds a box collider
        size_t expect;
    };
    const Case cases[] = {
        {"plain static box", [](NavGatherTest&, Node*) {}, 1},
        {"trigger", [](NavGatherTest&, Node* n) { n->GetComponent<Collider>()->SetTrigger(true); }, 0},
        {"disabled collider", [](NavGatherTest&, Node* n) { n->GetComponent<Collider>()->SetEnabled(false); }, 0},
        {"inactive node", [](NavGatherTest&, Node* n) { n->SetActive(false); }, 0},
        {"dynamic body on the node", [](NavGatherTest&, Node* n) { n->AddComponent<RigidBody>(); }, 0},
        {"kinematic body on a parent",
         [](NavGatherTest&, Node* n) { n->Parent()->AddComponent<RigidBody>()->SetKinematic(true); }, 0},
        {"disabled body leaves it static",
         [](NavGatherTest&, Node* n) { n->AddComponent<RigidBody>()->SetEnabled(false); }, 1},
        {"layer outside the mask", [](NavGatherTest&, Node* n) { n->SetLayer(kPropsLayer); }, 0},
        {"mesh collider without a mesh",
         [](NavGatherTest&, Node* n) {
             // The box is switched off first, while it is still the sole collider on the node, so
             // the count depends on the mesh collider that has nothing to give.
             n->GetComponent<Collider>()->SetEnabled(false);
             n->AddComponent<MeshCollider>();
         },
         0},
    };
    NavGatherOptions options;
    // Clears bit 9 and leaves the other 31 set, so a node on any other layer passes the mask.
    options.layerMask = ~(1u << kPropsLayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The extra level gives the kinematic row a parent to put its body on, and that body
        // affects no other row.
        Node* group = scene.CreateNode("group");
        Node* node = scene.CreateNode("prop", group);
        Box(node, glm::vec3(1.f));
        c.setUp(*this, node);
        NavGeometry g;
        EXPECT_EQ(GatherStaticColliders(*group, g, options), c.expect);
        // A box is 12 triangles, so this expects 12 or 0. It catches a collider that is left out
        // of the count but still adds its triangles.
        EXPECT_EQ(g.TriangleCount(), c.expect * 12);
    }
}

// A small level built of colliders: floor, a wall to walk round, and a ramp mesh (wound downwards) up to a
// platform. Putting the platform on an obstacle layer takes its top away from agents.
TEST_F(NavGatherTest, GatheredLevelBakesIntoAWalkableMesh) {
    constexpr int kPropsLayer = 8;
    Node* level = scene.CreateNode("level");
    // The box is 0.2 m thick and centred at y = -0.1, which puts the walking surface at y = 0.
    Box(Make(level, "floor", {0.f, -0.1f, 0.f}), {20.f, 0.2f, 20.f});
    // Covers z = -8 to 2, so the straight line from (-5, -3) to (5, -3) is cut and the way leads
    // round an end of the wall.
    Box(Make(level, "wall", {0.f, 1.f, -3.f}), {1.f, 2.f, 10.f});
    // The ramp starts at the floor's edge, x = 10, and reaches y = 2 at x = 16. It gives ground
    // only if the gather or the bake copes with its downward winding.
    Make(level, "ramp", {10.f, 0.f, 0.f})->AddComponent<MeshCollider>()->SetMesh(DownwardRamp());
    Node* platform = Make(level, "platform", {19.f, 1.f, 0.f});
    // Spans x = 16 to 22 with its top at y = 2, so it meets the upper end of the ramp without a
    // gap or a step.
    Box(platform, {6.f, 2.f, 6.f});

    struct Case {
        const char* what;
        uint32_t obstacleLayers;
        bool platformTaggedAsProp;
        glm::vec3 to;
        NavPathResult expect;
    };
    const Case cases[] = {
        {"round the wall", 0, false, {5.f, 0.f, -3.f}, NavPathResult::Complete},
        {"up the ramp onto the platform", 0, false, {19.f, 2.f, 0.f}, NavPathResult::Complete},
        {"platform on an obstacle layer", 1u << kPropsLayer, false, {19.f, 2.f, 0.f}, NavPathResult::NoPath},
        {"platform ruled out by the caller", 0, true, {19.f, 2.f, 0.f}, NavPathResult::NoPath},
    };
    // Layer and tag are set once for all rows. They matter only when a row's options refer to
    // them, so the first two rows also show that they do nothing by themselves.
    platform->SetLayer(kPropsLayer);
    platform->SetTag("Prop");
    std::vector<glm::vec3> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGatherOptions options;
        options.obstacleLayers = c.obstacleLayers;
        if (c.platformTaggedAsProp) options.blocksOnly = [](const Node& n) { return n.HasTag("Prop"); };
        NavGeometry g;
        // Four in every row: a platform that blocks is still gathered, as an obstacle. Leaving it
        // out would let agents plan as if it were not there.
        EXPECT_EQ(GatherStaticColliders(*level, g, options), 4u);
        const auto mesh = NavMesh::Bake(g, {}, "gathered");
        EXPECT_EQ(mesh->FindPath({-5.f, 0.f, -3.f}, c.to, corners), c.expect);
        if (c.expect == NavPathResult::Complete) {
            // Start, end and at least one bend. The wall cuts the straight line in both completed
            // rows, so two corners would mean a walk through it.
            EXPECT_GE(corners.size(), 3u);
            // The height tells the platform's top at 2 m from the floor below it.
            EXPECT_NEAR(corners.back().y, c.to.y, 0.2f);
        }
    }
}

}  // namespace
}  // namespace ash::test
