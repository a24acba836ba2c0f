// Bodies and colliders authored in template files: every field reaches the simulation.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace ash::test {
namespace {

TEST_F(PhysicsTest, ATemplateBuildsTheBodyItDescribes) {
    Resources resources(Resources::Settings{.root = ASH_TEST_DATA});
    // The component types go into the registry before the template is loaded and instantiated, so
    // keep this order.
    RegisterPhysicsTypes(resources.Components());
    std::shared_ptr<const Template> crate = resources.Load<Template>("Crate");
    ASSERT_NE(crate, nullptr);
    Node* node = scene.Instantiate(crate->Root());

    auto* body = node->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 3.f);
    EXPECT_EQ(body->Constraints(), RigidBodyConstraints::FreezeRotation);
    auto* handle = node->Find("Handle")->GetComponent<CapsuleCollider>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetDirection(), CapsuleCollider::Direction::X);
    EXPECT_EQ(handle->AttachedBody(), body);
    EXPECT_TRUE(node->Find("Sensor")->GetComponent<SphereCollider>()->IsTrigger());

    // Box from x -1 to 1, capsule out to 1.5 + 0.5; no gravity, so it floats where it was placed.
    body->AddForce({0.f, 0.f, 3.f}, ForceMode::Impulse);
    // An impulse of 3 on a mass of 3 starts the body at 1 m/s along z, and the ten steps then give
    // drag time to act.
    Steps(10);
    EXPECT_NEAR(node->Position().y, 5.f, 1e-4f);
    EXPECT_LT(body->Velocity().z, 1.f);  // drag 0.5 took a little of the 1 m/s
    EXPECT_GT(body->Velocity().z, 0.85f);
    RaycastHit hit;
    // The ray starts 3 units out on the handle's side and travels inwards, so it meets the
    // capsule's end at x = 2 before the box face at x = 1. Ignoring triggers keeps the sensor from
    // being the hit.
    ASSERT_TRUE(world.Raycast(node->Position() + glm::vec3(3.f, 0.f, 0.f), {-1.f, 0.f, 0.f}, 10.f, hit,
                              kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, handle);
    EXPECT_NEAR(hit.point.x - node->Position().x, 2.f, 3e-3f);
}

TEST_F(PhysicsTest, FieldsWrittenThroughReflectionReachTheWorldAtTheNextStep) {
    // Yields an untyped pointer to the named field inside the component. The caller must cast it
    // to the field's exact type, and the name must belong to an existing field.
    const auto field = [](Component& c, const char* name) { return c.Type().FindField(name)->access(c.Type().self(&c)); };
    Node* pillar = StaticBox("pillar", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    *static_cast<glm::vec3*>(field(*pillar->GetComponent<BoxCollider>(), "size")) = {1.f, 4.f, 1.f};
    Node* ball = Ball("ball", {5.f, 10.f, 0.f});
    auto* body = ball->GetComponent<RigidBody>();
    Steps(5);
    *static_cast<bool*>(field(*body, "useGravity")) = false;
    // Read before the next step, so this is the speed reached while gravity still acted.
    const float falling = body->Velocity().y;
    Steps(5);
    EXPECT_NEAR(body->Velocity().y, falling, 1e-4f);  // no longer accelerating
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
    // A box 4 high centred on the origin has its top at 4 / 2 = 2. The ball at x = 5 is out of the
    // ray's way.
    EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
}

}  // namespace
}  // namespace ash::test
