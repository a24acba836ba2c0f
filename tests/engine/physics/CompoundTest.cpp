// Colliders on child nodes belong to the nearest body above them and move with it as one shape.
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

namespace ash::test {
namespace {

using CompoundTest = PhysicsTest;

// Walks up the node tree from each collider and expects the first enabled body on the way,
// starting with the collider's own node.
TEST_F(CompoundTest, EveryColliderReportsTheNearestEnabledBodyAbove) {
    // root (body) > arm (collider) > hand (collider) > pet (body) > paw (collider); rock (static collider).
    Node* root = scene.CreateNode("root");
    auto* rootBody = root->AddComponent<RigidBody>();
    auto* rootShape = root->AddComponent<BoxCollider>();
    Node* arm = scene.CreateNode("arm", root);
    auto* armShape = arm->AddComponent<SphereCollider>();
    Node* hand = scene.CreateNode("hand", arm);
    auto* handShape = hand->AddComponent<SphereCollider>();
    Node* pet = scene.CreateNode("pet", hand);
    auto* petBody = pet->AddComponent<RigidBody>();
    Node* paw = scene.CreateNode("paw", pet);
    auto* pawShape = paw->AddComponent<SphereCollider>();
    Node* rock = StaticBox("rock", {9.f, 0.f, 0.f}, {1.f, 1.f, 1.f});

    struct Case {
        Collider* collider;
        RigidBody* body;
    };
    // The paw has two bodies above it and belongs to the nearer one; the rock has none and reports
    // null.
    const Case cases[] = {{rootShape, rootBody}, {armShape, rootBody}, {handShape, rootBody},
                          {pawShape, petBody}, {rock->GetComponent<BoxCollider>(), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider->GetNode().Name());
        EXPECT_EQ(c.collider->AttachedBody(), c.body);
    }

    // A disabled body passes its colliders on to the next body above (or leaves them static).
    petBody->SetEnabled(false);
    // No step runs in between: the change of owner shows as soon as the body is disabled.
    EXPECT_EQ(pawShape->AttachedBody(), rootBody);
    rootBody->SetEnabled(false);
    EXPECT_EQ(armShape->AttachedBody(), nullptr);
}

TEST_F(CompoundTest, ChildCollidersFallAndRestAsOneBody) {
    Floor();
    Node* dumbbell = scene.CreateNode("dumbbell");
    dumbbell->SetPosition({0.f, 3.f, 0.f});
    auto* body = dumbbell->AddComponent<RigidBody>();
    // The dumbbell's own node has no collider, so its shape comes entirely from the two children,
    // 2 m apart.
    for (float x : {-1.f, 1.f}) {
        Node* end = scene.CreateNode(x < 0.f ? "left" : "right", dumbbell);
        end->SetLocalPosition({x, 0.f, 0.f});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // The centre of mass sits between the two equal spheres.
    EXPECT_NEAR(glm::length(body->WorldCenterOfMass() - glm::vec3(0.f, 3.f, 0.f)), 0.f, 1e-4f);
    Steps(150);
    EXPECT_NEAR(dumbbell->Find("left")->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(dumbbell->Find("right")->Position().y, 0.5f, 0.02f);
    // The children keep their distance because they move as parts of one rigid shape and not as
    // two balls.
    EXPECT_NEAR(glm::distance(dumbbell->Find("left")->Position(), dumbbell->Find("right")->Position()), 2.f, 1e-4f);

    RaycastHit hit;
    // The ray starts 5 m above the right sphere and points straight down. The hit names the
    // child's collider but the parent's body.
    ASSERT_TRUE(world.Raycast(dumbbell->Find("right")->Position() + glm::vec3(0.f, 5.f, 0.f), {0.f, -1.f, 0.f}, 10.f,
                              hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "right");
    EXPECT_EQ(hit.body, body);
}

TEST_F(CompoundTest, CentreOfMassFollowsTheColliders) {
    Node* node = scene.CreateNode("hammer");
    node->SetPosition({0.f, 10.f, 0.f});
    auto* body = node->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    // The box sits 2 m above the node's origin, so the centre of mass moves to 10 + 2 = 12
    // although the node stays at 10.
    node->AddComponent<BoxCollider>()->SetCenter({0.f, 2.f, 0.f});
    EXPECT_NEAR(body->WorldCenterOfMass().y, 12.f, 1e-4f);
    // A push through the centre of mass does not turn the body.
    body->AddForce({0.f, 0.f, 5.f}, ForceMode::Impulse);
    // If the push acted at the node's origin, 2 m below the centre of mass, the body would start
    // to turn.
    Steps(10);
    EXPECT_LT(glm::length(body->AngularVelocity()), 1e-5f);
    EXPECT_NEAR(node->Position().y, 10.f, 1e-4f);
    // The impulse of 5 on the default mass gives 5 m/s, which over 10 steps (0.2 s) makes 1 m.
    EXPECT_NEAR(node->Position().z, 5.f * 0.2f, 1e-3f);
}

TEST_F(CompoundTest, AddingABodyTakesOverStaticCollidersAndRemovingItLeavesThemStatic) {
    Node* crate = StaticBox("crate", {0.f, 5.f, 0.f}, {1.f, 1.f, 1.f});
    Steps(10);
    EXPECT_EQ(crate->Position().y, 5.f);

    auto* body = crate->AddComponent<RigidBody>();
    // The collider that was static until now belongs to the new body at once, before any step.
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedBody(), body);
    Steps(10);
    EXPECT_LT(crate->Position().y, 4.9f);

    scene.Destroy(body);
    // Destroying the body is finished during this frame. The height is read only afterwards, so
    // that a last movement in this step cannot spoil the comparison.
    Steps(1);
    const float y = crate->Position().y;
    Steps(10);
    EXPECT_EQ(crate->Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, 30.f, hit));
    EXPECT_EQ(hit.collider->GetNode().Name(), "crate");
    // The collider outlives its body and can still be hit, now as a static one.
    EXPECT_EQ(hit.body, nullptr);
}

TEST_F(CompoundTest, ReparentingUnderABodyAttachesAtTheNextStep) {
    Node* cart = Ball("cart", {0.f, 10.f, 0.f});
    // The lamp has no body of its own and would hang in the air for good if it did not become part
    // of the cart.
    Node* lamp = StaticBox("lamp", {0.f, 12.f, 0.f}, {0.2f, 0.2f, 0.2f});
    lamp->SetParent(cart);
    // Unlike enabling or disabling a body, a change of parent is picked up by the step, so one has
    // to run before the owner is checked.
    Steps(1);
    EXPECT_EQ(lamp->GetComponent<BoxCollider>()->AttachedBody(), cart->GetComponent<RigidBody>());
    Steps(20);
    // Reparenting kept the lamp's place in the world, 2 m above the cart.
    EXPECT_NEAR(lamp->Position().y - cart->Position().y, 2.f, 1e-3f);  // it rides along
    // 21 steps in all are 0.42 s, a fall of about 0.9 m from 12.
    EXPECT_LT(lamp->Position().y, 11.2f);
}

}  // namespace
}  // namespace ash::test
