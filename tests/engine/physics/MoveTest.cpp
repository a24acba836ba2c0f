// MovePosition/MoveRotation: moves that respect what is in the way.
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ash::test {
namespace {

// Spawns kinematic or dynamic movers at the origin of a floored scene, requests moves on their
// rigid bodies and compares the node's pose afterwards with the wall's geometry. A request takes
// effect only when the world steps, so moves are paired with Steps, directly or through Walk. Wall
// and mover sit on separate layers so that one test can switch off the collision between just
// those two.
class MoveTest : public PhysicsTest {
protected:
    void SetUp() override {
        Floor();
        // Its near face is the plane x = 4.5.
        wall = StaticBox("wall", {5.f, 2.f, 0.f}, {1.f, 4.f, 20.f}, kWallLayer);
    }

    enum class Kind { KinematicBox, DynamicBox, DynamicCapsule, KinematicSphere };

    // Starts every kind at x = 0 and resting on the floor: the default box and sphere reach 0.5
    // below their centre, so their nodes stand at y = 0.5.
    RigidBody* Mover(Kind kind) {
        Node* node = scene.CreateNode("mover");
        node->SetLayer(kMoverLayer);
        RigidBody* body = nullptr;
        switch (kind) {
            case Kind::KinematicBox:
            case Kind::DynamicBox:
                node->SetPosition({0.f, 0.5f, 0.f});
                node->AddComponent<BoxCollider>();
                body = node->AddComponent<RigidBody>();
                body->SetKinematic(kind == Kind::KinematicBox);
                break;
            case Kind::DynamicCapsule:
                // A walking character: a standing capsule that never tips over.
                node->SetPosition({0.f, 0.f, 0.f});
                // Half of the default height of 2 lifts the capsule so that its lowest point is at
                // the node's origin.
                node->AddComponent<CapsuleCollider>()->SetCenter({0.f, 1.f, 0.f});
                body = node->AddComponent<RigidBody>();
                body->SetConstraints(RigidBodyConstraints::FreezeRotation);
                break;
            case Kind::KinematicSphere:
                node->SetPosition({0.f, 0.5f, 0.f});
                node->AddComponent<SphereCollider>();
                body = node->AddComponent<RigidBody>();
                body->SetKinematic(true);
                break;
        }
        return body;
    }
    // Every mover is 1 m across.
    static constexpr float kHalfWidth = 0.5f;

    // Each target is taken from where the body really is, so a blocked body presses on by one
    // perStep instead of chasing an ever more distant point.
    void Walk(RigidBody* body, glm::vec3 perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            body->MovePosition(body->Position() + perStep);
            Steps(1);
        }
    }

    static constexpr int kWallLayer = 3;
    static constexpr int kMoverLayer = 4;
    Node* wall = nullptr;
};

TEST_F(MoveTest, BodiesWalkedIntoAWallStopAtItsFace) {
    const Kind kinds[] = {Kind::KinematicBox, Kind::DynamicBox, Kind::DynamicCapsule, Kind::KinematicSphere};
    for (Kind kind : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        RigidBody* body = Mover(kind);
        const float startY = body->GetNode().Position().y;
        Walk(body, {0.3f, 0.f, 0.f}, 30);  // 9 m of walking towards a face 4.5 m away
        const glm::vec3 p = body->GetNode().Position();
        EXPECT_LE(p.x, 4.5f - kHalfWidth + 1e-3f);
        // The centre should stop at 4.5 - 0.5 = 4. A millimetre of overlap is tolerated, and a gap
        // of up to 2 cm.
        EXPECT_GE(p.x, 4.5f - kHalfWidth - 0.02f);
        EXPECT_NEAR(p.y, startY, 0.02f);  // the floor it slides on never stopped it
        scene.Destroy(&body->GetNode());
        Steps(1);
    }
}

TEST_F(MoveTest, OneLongMoveDoesNotTunnelThroughTheWall) {
    RigidBody* body = Mover(Kind::KinematicBox);
    body->MovePosition({20.f, 0.5f, 0.f});
    EXPECT_EQ(body->GetNode().Position().x, 0.f);  // applied at the step, not at once
    Steps(1);
    EXPECT_NEAR(body->GetNode().Position().x, 4.f, 0.01f);
}

TEST_F(MoveTest, AMoveAtAnAngleSlidesAlongTheWall) {
    RigidBody* body = Mover(Kind::DynamicCapsule);
    Walk(body, {0.3f, 0.f, 0.3f}, 30);
    const glm::vec3 p = body->GetNode().Position();
    EXPECT_NEAR(p.x, 4.f, 0.02f);
    // Thirty steps of 0.3 ask for 9 m along z, where the face still runs on to z = 10. At most 0.5
    // m may be lost to sliding.
    EXPECT_GT(p.z, 8.5f);  // kept going along the face
}

TEST_F(MoveTest, LayersThatDoNotCollideDoNotStopTheMove) {
    world.SetLayerCollision(kWallLayer, kMoverLayer, false);
    RigidBody* body = Mover(Kind::KinematicBox);
    // The wall fills x from 4.5 to 5.5, so a box centred on 8 has passed right through it.
    body->MovePosition({8.f, 0.5f, 0.f});
    Steps(1);
    EXPECT_NEAR(body->GetNode().Position().x, 8.f, 1e-4f);
}

TEST_F(MoveTest, AKinematicMoverPushesADynamicBallInsteadOfStopping) {
    Node* ball = Ball("ball", {2.f, 0.5f, 0.f});
    RigidBody* body = Mover(Kind::KinematicBox);
    Walk(body, {0.1f, 0.f, 0.f}, 25);
    EXPECT_NEAR(body->GetNode().Position().x, 2.5f, 1e-3f);
    // Radius plus half width keeps the centres 1 m apart; 0.9 leaves room for a slight overlap.
    EXPECT_GT(ball->Position().x, 2.5f + 0.9f);
}

TEST_F(MoveTest, MoveRotationTurnsTheBodyAtTheStep) {
    RigidBody* body = Mover(Kind::KinematicBox);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    body->MoveRotation(quarter);
    body->MovePosition({1.f, 0.5f, 0.f});
    Steps(1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(body->GetNode().Rotation(), quarter)), 1.f, 1e-5f);
    EXPECT_NEAR(body->GetNode().Position().x, 1.f, 1e-4f);
    Steps(3);  // a kinematic body stays where it was moved
    EXPECT_NEAR(std::abs(glm::dot(body->GetNode().Rotation(), quarter)), 1.f, 1e-5f);
}

}  // namespace
}  // namespace ash::test
