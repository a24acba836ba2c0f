// The same scene, inputs and seed give the same trajectories, bit for bit.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Random.h"

#include <cstring>

namespace ash::test {
namespace {

// A pile of mixed bodies dropped from seeded random poses onto a floor with a wall, one of them kicked by
// an explosion half-way; returns every body's pose after every step.
std::vector<float> RunPile(uint64_t seed) {
    Application app(Application::Settings{.seed = seed});
    Scene& scene = app.GetScene();
    PhysicsWorld::Install(scene);
    Random& random = app.GetRandom();

    Node* floor = scene.CreateNode("floor");
    floor->SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->SetSize({20.f, 1.f, 20.f});
    Node* wall = scene.CreateNode("wall");
    wall->SetPosition({3.f, 1.f, 0.f});
    wall->SetEulerAngles({0.f, 30.f, 10.f});
    wall->AddComponent<BoxCollider>()->SetSize({0.5f, 2.f, 8.f});

    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 24; ++i) {
        Node* node = scene.CreateNode("body");
        node->SetPosition({random.Range(-2.f, 2.f), random.Range(1.f, 6.f), random.Range(-2.f, 2.f)});
        node->SetEulerAngles({random.Range(0.f, 90.f), random.Range(0.f, 90.f), 0.f});
        switch (i % 3) {
            case 0: node->AddComponent<SphereCollider>()->SetRadius(random.Range(0.2f, 0.5f)); break;
            case 1: node->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, random.Range(0.3f, 0.9f)}); break;
            default: node->AddComponent<CapsuleCollider>()->SetHeight(random.Range(0.8f, 1.4f)); break;
        }
        auto* body = node->AddComponent<RigidBody>();
        body->SetMass(random.Range(0.5f, 3.f));
        bodies.push_back(body);
    }

    std::vector<float> trace;
    for (int step = 0; step < 150; ++step) {
        if (step == 60)
            for (RigidBody* body : bodies) body->AddExplosion(8.f, {0.f, 0.f, 0.f}, 6.f, 1.f, ForceMode::Impulse);
        app.Frame(0.02f);
        for (RigidBody* body : bodies) {
            const glm::vec3 p = body->GetNode().Position();
            const glm::quat q = body->GetNode().Rotation();
            trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return trace;
}

TEST(DeterminismTest, TwoRunsWithTheSameSeedAreBitwiseEqual) {
    const std::vector<float> first = RunPile(42);
    const std::vector<float> second = RunPile(42);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And the seed matters: another one gives another pile.
    const std::vector<float> other = RunPile(43);
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace ash::test
