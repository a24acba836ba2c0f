// Collider shapes: world bounds, closest points, scaling, meshes (good and broken).
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <limits>

namespace ash::test {
namespace {

// Checks colliders against hand-computed bounds, closest points and ray hits, first as tables of
// shapes and then as shapes that change, carry a falling ball or are refused. Vectors are compared
// one component at a time, so a failure shows which axis is off. Quad supplies the flat square
// used for good meshes and as the starting point for broken ones. Changes made through a
// collider's setters show in the next ray, whereas a change of node scale is followed by a step
// before it is checked.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Lies in the plane y = 0, centred on the origin, with sides of twice half: Quad(5) is 10 m wide.
// The two triangles share the diagonal between vertices 0 and 2.
std::shared_ptr<TriangleMesh> Quad(float half) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-half, 0.f, -half}, {half, 0.f, -half}, {half, 0.f, half}, {-half, 0.f, half}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

using ShapeTest = PhysicsTest;

TEST_F(ShapeTest, BoundsAndClosestPointFollowTheNodeAndTheShape) {
    struct Case {
        const char* name;
        // Adds and configures the collider under test on a node that is already posed and scaled,
        // and returns it for the checks.
        std::function<Collider*(Node&)> make;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        glm::vec3 min, max;
        glm::vec3 probe, closest;
    };
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    const glm::quat none(1.f, 0.f, 0.f, 0.f);
    const glm::quat quarterY = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    // Expected values follow from size, scale and pose. The turned box swaps its x and z extents,
    // so 4 along z becomes x from -1 to 3 around centre 1. The scaled offset box doubles both
    // centre and size, giving y from 1 to 3. The sphere uses 0.5 times the largest scale, 3. A
    // capsule's height includes its caps, and one shorter than its diameter becomes a ball. A
    // probe inside a shape is its own closest point.
    const Case cases[] = {
        {"box", [](Node& n) { auto* b = n.AddComponent<BoxCollider>(); b->SetSize({2.f, 1.f, 4.f}); return b; },
         {1.f, 2.f, 3.f}, none, {1.f, 1.f, 1.f}, {0.f, 1.5f, 1.f}, {2.f, 2.5f, 5.f}, {5.f, 2.f, 3.f}, {2.f, 2.f, 3.f}},
        {"box inside", [](Node& n) { auto* b = n.AddComponent<BoxCollider>(); b->SetSize({2.f, 2.f, 2.f}); return b; },
         {0.f, 0.f, 0.f}, none, {1.f, 1.f, 1.f}, {-1.f, -1.f, -1.f}, {1.f, 1.f, 1.f}, {0.2f, -0.3f, 0.9f},
         {0.2f, -0.3f, 0.9f}},
        {"box corner", [](Node& n) { return n.AddComponent<BoxCollider>(); }, {0.f, 0.f, 0.f}, none,
         {1.f, 1.f, 1.f}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {3.f, 3.f, -3.f}, {0.5f, 0.5f, -0.5f}},
        {"turned box", [](Node& n) { auto* b = n.AddComponent<BoxCollider>(); b->SetSize({2.f, 1.f, 4.f}); return b; },
         {1.f, 2.f, 3.f}, quarterY, {1.f, 1.f, 1.f}, {-1.f, 1.5f, 2.f}, {3.f, 2.5f, 4.f}, {10.f, 2.f, 3.f},
         {3.f, 2.f, 3.f}},
        {"scaled offset box",
         [](Node& n) { auto* b = n.AddComponent<BoxCollider>(); b->SetCenter({0.f, 1.f, 0.f}); return b; },
         {0.f, 0.f, 0.f}, none, {2.f, 2.f, 2.f}, {-1.f, 1.f, -1.f}, {1.f, 3.f, 1.f}, {0.f, -5.f, 0.f},
         {0.f, 1.f, 0.f}},
        {"sphere takes the largest scale", [](Node& n) { return n.AddComponent<SphereCollider>(); },
         {0.f, 0.f, 0.f}, none, {1.f, 3.f, 1.f}, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, {0.f, 0.f, 4.f},
         {0.f, 0.f, 1.5f}},
        {"capsule y", [](Node& n) { return n.AddComponent<CapsuleCollider>(); }, {0.f, 0.f, 0.f}, none,
         {1.f, 1.f, 1.f}, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, {0.f, 5.f, 0.f}, {0.f, 1.f, 0.f}},
        {"capsule side", [](Node& n) { return n.AddComponent<CapsuleCollider>(); }, {0.f, 0.f, 0.f}, none,
         {1.f, 1.f, 1.f}, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, {3.f, 0.2f, 0.f}, {0.5f, 0.2f, 0.f}},
        {"capsule x",
         [](Node& n) {
             auto* c = n.AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleCollider::Direction::X);
             c->SetHeight(3.f);
             return c;
         },
         {0.f, 0.f, 0.f}, none, {1.f, 1.f, 1.f}, {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}, {-4.f, 0.f, 0.f},
         {-1.5f, 0.f, 0.f}},
        {"short capsule is a ball",
         [](Node& n) { auto* c = n.AddComponent<CapsuleCollider>(); c->SetHeight(0.2f); return c; },
         {0.f, 0.f, 0.f}, none, {1.f, 1.f, 1.f}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.f, 2.f, 0.f},
         {0.f, 0.5f, 0.f}},
        {"mesh", [](Node& n) { auto* m = n.AddComponent<MeshCollider>(); m->SetMesh(Quad(2.f)); return m; },
         {0.f, 1.f, 0.f}, none, {1.f, 1.f, 1.f}, {-2.f, 1.f, -2.f}, {2.f, 1.f, 2.f}, {1.f, 4.f, 5.f},
         {1.f, 1.f, 2.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = scene.CreateNode(c.name);
        node->SetLocalPose(c.position, c.rotation);
        node->SetLocalScale(c.scale);
        Collider* collider = c.make(*node);
        const Aabb bounds = collider->Bounds();
        // Bullet may pad a mesh's box by a hair; primitives are exact.
        ExpectNear(bounds.min, c.min, 1e-3f);
        ExpectNear(bounds.max, c.max, 1e-3f);
        ExpectNear(collider->ClosestPoint(c.probe), c.closest, 1e-3f);
        scene.Destroy(node);
    }
}

TEST_F(ShapeTest, ShapeChangesOnALiveColliderRebuildIt) {
    Node* node = scene.CreateNode("pill");
    auto* capsule = node->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    // Lying along z, the capsule is only as high as its radius, so the top drops from 1 to 0.5.
    capsule->SetDirection(CapsuleCollider::Direction::Z);
    ASSERT_TRUE(world.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 3e-3f);  // Bullet's ray against a capsule's side is a little loose
    // The diameter now equals the default height of 2, which leaves a ball of radius 1 with its
    // top back at y = 1.
    capsule->SetRadius(1.f);
    ASSERT_TRUE(world.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    node->SetLocalScale({2.f, 2.f, 2.f});
    // The scale belongs to the node, not the collider, so a step is run to carry it over; radius 1
    // then becomes 2.
    Steps(1);
    ASSERT_TRUE(world.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
}

TEST_F(ShapeTest, MeshColliderIsLevelGeometryThatBallsRollOn) {
    Node* ground = scene.CreateNode("ground");
    ground->AddComponent<MeshCollider>()->SetMesh(Quad(10.f));
    Node* ball = Ball("ball", {0.f, 3.f, 0.f});
    // Two seconds of simulation, enough to fall 2.5 m and settle with the centre one radius above
    // the mesh.
    Steps(100);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST_F(ShapeTest, BrokenMeshesAreRefusedAndCollideWithNothing) {
    log::SetEnabled("physics", false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
    };
    const std::vector<glm::vec3> quad = Quad(2.f)->vertices;
    // Each entry breaks one rule: there must be triangles, the index count must be a multiple of
    // three, indices must stay below the vertex count (4 here, so index 4 is one too many) and
    // coordinates must be finite. Two entries also hold a good first triangle, which must not be
    // kept.
    const Case cases[] = {
        {"no triangles", quad, {}},
        {"partial triangle", quad, {0, 1, 2, 0}},
        {"index out of range", quad, {0, 1, 2, 0, 2, 4}},
        {"not finite", {{0.f, 0.f, 0.f}, {nan, 0.f, 0.f}, {1.f, 0.f, 1.f}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = c.vertices;
        mesh->indices = c.indices;
        Node* node = scene.CreateNode(c.name);
        auto* collider = node->AddComponent<MeshCollider>();
        collider->SetMesh(mesh);
        RaycastHit hit;
        // An intact quad would be hit at y = 0, since x = z = 0.5 is well within its 4 m sides.
        EXPECT_FALSE(world.Raycast({0.5f, 5.f, 0.5f}, {0.f, -1.f, 0.f}, 10.f, hit));
        // With no shape to measure against, the probe comes back unchanged; a good quad would have
        // given the origin.
        EXPECT_EQ(collider->ClosestPoint({0.f, 3.f, 0.f}), glm::vec3(0.f, 3.f, 0.f));
        // The world must also get through a step with the refused collider still attached.
        Steps(1);
        scene.Destroy(node);
    }
    log::SetEnabled("physics", true);
}

TEST_F(ShapeTest, MeshUnderADynamicBodyIsLeftOutButItsBoxStillCollides) {
    log::SetEnabled("physics", false);
    Floor();
    Node* crate = scene.CreateNode("crate");
    crate->SetPosition({0.f, 2.f, 0.f});
    crate->AddComponent<RigidBody>();
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<MeshCollider>()->SetMesh(Quad(5.f));
    Steps(100);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);  // rests on its box, not on the 10 m quad
    RaycastHit hit;
    // At x = 3 the ray is outside the box, which ends at 0.5, but within the quad's reach of 5.
    // Had the mesh been kept, the ray would meet it at the crate's height before the floor.
    ASSERT_TRUE(world.Raycast({3.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "floor");
    log::SetEnabled("physics", true);
}

}  // namespace
}  // namespace ash::test
