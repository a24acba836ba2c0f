// Bodies under gravity, forces, constraints and settings.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace ash::test {
namespace {

// Adds to the fixture a body whose motion comes only from what a test does to it, so that speeds
// and distances can be compared with simple sums.
class BodyTest : public PhysicsTest {
protected:
    // A body floating in empty space: no gravity, nothing to touch.
    RigidBody* Floating(float mass, glm::vec3 position = {0.f, 10.f, 0.f}) {
        Node* node = scene.CreateNode("floating");
        node->SetPosition(position);
        node->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* body = node->AddComponent<RigidBody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        // Without angular drag, a spin given to the body is not damped either.
        body->SetAngularDrag(0.f);
        // The caller gets the body and reaches the node through GetNode(), which the looping tests
        // use to destroy it at the end of each case.
        return body;
    }
};

TEST_F(BodyTest, BallFallsRestsOnBoxAndSleeps) {
    StaticBox("box", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f});
    Node* ball = Ball("ball", {0.f, 5.f, 0.f});
    auto* body = ball->GetComponent<RigidBody>();

    Steps(25);  // 0.5 s of free fall: 5 - g t² / 2
    // The formula gives 5 - 1.226 = 3.774. The tolerance of 0.05 leaves room for the error of
    // adding up 25 separate steps instead of a smooth fall.
    EXPECT_NEAR(ball->Position().y, 5.f - 0.5f * 9.81f * 0.25f, 0.05f);
    // Half a second of gravity gives about 4.9 m/s downwards, so -4.5 proves the ball is still
    // falling freely.
    EXPECT_LT(body->Velocity().y, -4.5f);

    Steps(125);  // landed and settled on the top face (y = 0) by 3 s
    // The ball's centre rests one radius, 0.5, above the top face.
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->Position().x, 0.f, 1e-3f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    // Node and body must report the very same position, hence the exact comparison without a
    // tolerance.
    EXPECT_EQ(ball->Position(), body->Position());

    Steps(150);  // at rest long enough to sleep, and it stays where it lay
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, StatsCountWhatTheWorldSimulatesAndTimeEachStep) {
    Floor();
    Trigger("zone", {10.f, 1.f, 0.f}, {1.f, 1.f, 1.f});
    Ball("ball", {0.f, 2.f, 0.f});
    Ball("other", {-10.f, 2.f, 0.f});
    // Creating objects does not count as a step; the counter moves only once the world simulates.
    EXPECT_EQ(world.Stats().steps, 0u);
    Steps(1);
    // This is a copy of the numbers at this moment, so it has to be fetched again after the next
    // steps.
    PhysicsStats stats = world.Stats();
    EXPECT_EQ(stats.steps, 1u);
    EXPECT_EQ(stats.bodies, 2);
    EXPECT_EQ(stats.awakeBodies, 2);
    EXPECT_EQ(stats.ownObjects, 2) << "the floor and the trigger";
    EXPECT_EQ(stats.contacts, 0) << "both balls still in the air";
    EXPECT_GT(stats.stepSeconds, 0.0);
    // The balls drop 1.5 m to reach the floor, which takes about 0.55 s or 28 steps, so after 50
    // more steps both are touching it.
    Steps(50);
    stats = world.Stats();
    EXPECT_EQ(stats.pairs, 2) << "each ball with the floor; the floor and the trigger never pair";
    EXPECT_EQ(stats.manifolds, 2);
    EXPECT_GE(stats.contacts, 2);
    Steps(300);
    EXPECT_EQ(world.Stats().awakeBodies, 0) << "both at rest long enough to sleep";
    // 1 + 50 + 300 steps.
    EXPECT_EQ(world.Stats().steps, 351u);
}

TEST_F(BodyTest, ForceModesScaleWithMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float speedAtOnce;        // right after AddForce
        float speedAfterOneStep;  // after one 0.02 s step
    };
    // Every case pushes with 2 along x. An impulse is divided by the mass (2 / 0.5 = 4), a
    // velocity change ignores it, a force is divided by the mass and spread over time (2 / 0.5 *
    // 0.02 = 0.08), and an acceleration uses only the time (2 * 0.02 = 0.04).
    const Case cases[] = {
        {ForceMode::Impulse, 0.5f, 4.f, 4.f},
        {ForceMode::Impulse, 4.f, 0.5f, 0.5f},
        {ForceMode::VelocityChange, 0.5f, 2.f, 2.f},
        {ForceMode::VelocityChange, 4.f, 2.f, 2.f},
        {ForceMode::Force, 0.5f, 0.f, 2.f / 0.5f * 0.02f},
        {ForceMode::Force, 4.f, 0.f, 2.f / 4.f * 0.02f},
        {ForceMode::Acceleration, 4.f, 0.f, 2.f * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " mass " << c.mass);
        RigidBody* body = Floating(c.mass);
        body->AddForce({2.f, 0.f, 0.f}, c.mode);
        // Force and Acceleration must still read zero here: they are only collected now and turn
        // into speed during the step.
        EXPECT_NEAR(body->Velocity().x, c.speedAtOnce, 1e-4f);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.speedAfterOneStep, 1e-4f);
        Steps(1);  // a force acts for one step only
        EXPECT_NEAR(body->Velocity().x, c.speedAfterOneStep, 1e-4f);
        // Every case puts its body on the same spot, so the old one has to go or the two spheres
        // would overlap.
        scene.Destroy(&body->GetNode());
    }
}

TEST_F(BodyTest, ExplosionPushesAwayAndFallsOffLinearlyToTheRadius) {
    struct Case {
        float distance;
        float speed;  // power 10, radius 5, as a velocity change
    };
    // The speed is 10 * (1 - distance / 5): 0.5 m gives 9, 2 m gives 6 and 4 m gives 2. From 5 m
    // outwards it is zero and must not turn negative. The distance runs to the body's centre;
    // measured to the surface of its 0.5 m sphere, the 2 m case would give 7.
    const Case cases[] = {{0.5f, 9.f}, {2.f, 6.f}, {4.f, 2.f}, {4.99f, 0.02f}, {5.f, 0.f}, {7.f, 0.f}};
    const glm::vec3 centre(0.f, 10.f, 0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // The mass of 3 must not show in the result, because the explosion is applied as a
        // velocity change.
        RigidBody* body = Floating(3.f, centre + glm::vec3(0.f, 0.f, -c.distance));
        body->AddExplosion(10.f, centre, 5.f, 0.f, ForceMode::VelocityChange);
        const glm::vec3 v = body->Velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
        // At zero speed there is no direction to check, and the division would be 0 / 0.
        if (c.speed > 0.f) {
            EXPECT_NEAR(v.z / glm::length(v), -1.f, 1e-5f);  // straight away from the centre
        }
        scene.Destroy(&body->GetNode());
    }
}

TEST_F(BodyTest, ExplosionUpwardsModifierLiftsAndImpulseDependsOnMass) {
    const glm::vec3 centre(0.f, 10.f, 0.f);
    RigidBody* light = Floating(1.f, centre + glm::vec3(2.f, 0.f, 0.f));
    RigidBody* heavy = Floating(4.f, centre + glm::vec3(-2.f, 0.f, 0.f));
    // The fourth argument lowers the point the push comes from by 2 m, to y = 8, so the body 2 m
    // to the side is pushed equally along x and y.
    light->AddExplosion(10.f, centre, 5.f, 2.f, ForceMode::Impulse);
    heavy->AddExplosion(10.f, centre, 5.f, 0.f, ForceMode::Impulse);
    // Seen from 2 m below the centre, the light body lies at 45° up; the distance still counts from the centre.
    EXPECT_NEAR(light->Velocity().x, light->Velocity().y, 1e-4f);
    // The strength is 10 * (1 - 2 / 5) = 6 with a mass of 1. The lowered point is about 2.83 m
    // away and would give only 4.3, so this shows that it changes the direction alone.
    EXPECT_NEAR(glm::length(light->Velocity()), 6.f, 1e-3f);
    // The same impulse of 6 on a mass of 4 gives 1.5 m/s, towards negative x because this body
    // lies on the other side.
    EXPECT_NEAR(heavy->Velocity().x, -6.f / 4.f, 1e-4f);
    EXPECT_NEAR(heavy->Velocity().y, 0.f, 1e-5f);
}

TEST_F(BodyTest, ConstraintsFreezeWorldAxes) {
    Node* node = Ball("ball", {0.f, 3.f, 0.f});
    auto* body = node->GetComponent<RigidBody>();
    body->SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
    // A push half a metre above the centre would set a free ball spinning, so the zero spin below
    // comes from the frozen rotation.
    body->AddForceAtPosition({4.f, 0.f, 0.f}, node->Position() + glm::vec3(0.f, 0.5f, 0.f), ForceMode::Impulse);
    // This replaces the speed left by the push, so x moves at exactly 4 m/s, which makes 4 m over
    // the 50 steps (1 s).
    body->SetVelocity({4.f, 5.f, 0.f});  // the frozen component is dropped
    Steps(50);
    EXPECT_NEAR(node->Position().y, 3.f, 1e-4f);  // gravity does not pull along a frozen axis
    EXPECT_NEAR(node->Position().x, 4.f, 0.01f);
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.f));
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared; 1 means not turned.
    EXPECT_NEAR(std::abs(glm::dot(node->Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-6f);
}

TEST_F(BodyTest, DragDecaysVelocityExponentially) {
    const float drags[] = {0.f, 1.f, 3.f};
    for (float drag : drags) {
        SCOPED_TRACE(testing::Message() << "drag " << drag);
        RigidBody* body = Floating(1.f);
        body->SetDrag(drag);
        body->SetVelocity({10.f, 0.f, 0.f});
        Steps(50);
        // After 1 s the speeds are 10, 3.68 and 0.50. The tolerance is tight enough to tell a true
        // exponential from scaling by (1 - drag * 0.02) in each step, which for drag 1 would give
        // 3.64.
        EXPECT_NEAR(body->Velocity().x, 10.f * std::exp(-drag), 0.01f);
        scene.Destroy(&body->GetNode());
    }
}

TEST_F(BodyTest, MaxDepenetrationVelocityCapsThePushOutOfAnOverlap) {
    struct Case {
        float limit;
        float maxRise;  // over one step
        float minRise;
    };
    // A limit of 1 m/s allows 0.02 m in one step and 0.25 m/s allows 0.005 m, each with 5 % to
    // spare. The unlimited case must rise at least 0.05 m, which shows that the overlap would push
    // faster than both limits if they were not there.
    const Case cases[] = {{RigidBody::kUnlimited, 1.f, 0.05f}, {1.f, 1.f * 0.02f * 1.05f, 0.f},
                          {0.25f, 0.25f * 0.02f * 1.05f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        Node* slab = StaticBox("slab", {0.f, 0.f, 0.f}, {4.f, 1.f, 4.f});
        Node* node = scene.CreateNode("sunk");
        node->SetPosition({0.f, 0.5f, 0.f});  // half a metre into the slab
        node->AddComponent<BoxCollider>();
        auto* body = node->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetMaxDepenetrationVelocity(c.limit);
        Steps(1);
        const float rise = node->Position().y - 0.5f;
        EXPECT_LE(rise, c.maxRise);
        EXPECT_GE(rise, c.minRise);
        scene.Destroy(node);
        scene.Destroy(slab);
        // Destruction is completed during a frame, so one more step clears both objects before the
        // next case builds new ones in the same place.
        Steps(1);
    }
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndForcesUntilMadeDynamic) {
    Node* node = Ball("ball", {0.f, 5.f, 0.f});
    auto* body = node->GetComponent<RigidBody>();
    body->SetKinematic(true);
    // Neither this push nor the velocity below may move the body now, nor be saved up for when it
    // becomes dynamic.
    body->AddForce({0.f, 100.f, 0.f}, ForceMode::VelocityChange);
    body->SetVelocity({3.f, 0.f, 0.f});
    Steps(20);
    EXPECT_EQ(node->Position(), glm::vec3(0.f, 5.f, 0.f));
    // Standing still for 20 steps does not count as sleeping for a kinematic body.
    EXPECT_FALSE(body->IsSleeping());

    body->SetKinematic(false);
    Steps(20);  // falls from rest, as if just dropped
    // 20 steps are 0.4 s, so the fall is about 0.78 m.
    EXPECT_NEAR(node->Position().y, 5.f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
    // No movement along x: the 3 m/s set while kinematic was not kept.
    EXPECT_NEAR(node->Position().x, 0.f, 1e-4f);
}

TEST_F(BodyTest, SleepWakeAndThresholdZeroKeepsItAwake) {
    Floor();
    Node* a = Ball("a", {0.f, 0.5f, 0.f});
    Node* b = Ball("b", {3.f, 0.5f, 0.f});
    // Both balls lie equally still; only the threshold of zero makes b stay awake.
    b->GetComponent<RigidBody>()->SetSleepThreshold(0.f);
    Steps(200);
    EXPECT_TRUE(a->GetComponent<RigidBody>()->IsSleeping());
    EXPECT_FALSE(b->GetComponent<RigidBody>()->IsSleeping());

    a->GetComponent<RigidBody>()->AddForce({0.f, 3.f, 0.f}, ForceMode::VelocityChange);
    EXPECT_FALSE(a->GetComponent<RigidBody>()->IsSleeping());
    Steps(5);
    // Rising at 3 m/s for 0.1 s and slowed by gravity, the ball gets to about 0.74.
    EXPECT_GT(a->Position().y, 0.6f);

    // The zero threshold stops only falling asleep by itself; an explicit Sleep still works.
    b->GetComponent<RigidBody>()->Sleep();
    EXPECT_TRUE(b->GetComponent<RigidBody>()->IsSleeping());
}

TEST_F(BodyTest, MovingTheNodeByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    RigidBody* body = Floating(1.f);
    body->SetVelocity({1.f, 0.f, 0.f});
    Steps(1);
    body->GetNode().SetPosition({50.f, 2.f, 0.f});
    Steps(1);
    // The new place plus one step at 1 m/s (0.02 m). The jump of 50 m must not be turned into
    // speed, which the last check confirms.
    EXPECT_NEAR(body->GetNode().Position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(body->GetNode().Position().y, 2.f, 1e-5f);
    EXPECT_NEAR(body->Velocity().x, 1.f, 1e-5f);
}

TEST_F(BodyTest, BadInputIsRefusedAndTheSimulationStaysFinite) {
    // The bad calls below are meant to be refused, so the category is silenced meanwhile. Only
    // EXPECT checks are used in between: an ASSERT would leave the function before logging is
    // switched on again.
    log::SetEnabled("physics", false);
    RigidBody* body = Floating(2.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    body->SetMass(-1.f);
    body->SetMass(0.f);
    body->SetMass(nan);
    EXPECT_EQ(body->Mass(), 2.f);
    body->AddForce({nan, 0.f, 0.f}, ForceMode::Impulse);
    body->AddForce({inf, 0.f, 0.f});
    body->SetVelocity({0.f, nan, 0.f});
    body->AddTorque({0.f, 0.f, inf});
    body->MovePosition({nan, 0.f, 0.f});
    // The centre is 1 m from the body and well inside the radius, so the explosion would reach it
    // if the bad power were accepted.
    body->AddExplosion(nan, {0.f, 10.f, 1.f}, 5.f);
    Steps(2);
    const glm::vec3 p = body->GetNode().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Exactly zero: each bad value was dropped whole, rather than replaced by some finite number.
    EXPECT_EQ(body->Velocity(), glm::vec3(0.f));
    log::SetEnabled("physics", true);
}

TEST_F(BodyTest, SettingsAndVelocitySurviveDisableAndEnable) {
    RigidBody* body = Floating(2.f);
    body->SetVelocity({0.f, 0.f, 3.f});
    body->SetEnabled(false);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.f, 0.f, 3.f));
    const glm::vec3 before = body->GetNode().Position();
    Steps(5);  // not simulated meanwhile
    EXPECT_EQ(body->GetNode().Position(), before);
    body->SetEnabled(true);
    Steps(5);
    // 5 steps at 3 m/s make 0.3 m, so the kept velocity is in use again, and the disabled time was
    // not made up for.
    EXPECT_NEAR(body->GetNode().Position().z, before.z + 0.3f, 1e-4f);
}

TEST(PhysicsWorldTest, AWorldAddedLaterTakesInWhatIsAlreadyLive) {
    // The fixture already brings a world, so this test needs an application of its own that starts
    // without one.
    Application app;
    Scene& scene = app.GetScene();
    Node* ball = scene.CreateNode("ball");
    ball->SetPosition({0.f, 5.f, 0.f});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    app.Frame(0.02f);
    EXPECT_EQ(ball->Position().y, 5.f);  // no world: nothing moves
    EXPECT_EQ(PhysicsWorld::Of(scene), nullptr);

    PhysicsWorld& world = PhysicsWorld::Install(scene);
    // Installing again returns the world that is already there.
    EXPECT_EQ(&PhysicsWorld::Install(scene), &world);
    for (int i = 0; i < 10; ++i) app.Frame(0.02f);
    EXPECT_LT(ball->Position().y, 4.9f);
    RaycastHit hit;
    // The ray finds a collider that was created before the world existed.
    EXPECT_TRUE(world.Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
}

}  // namespace
}  // namespace ash::test
