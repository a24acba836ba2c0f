// Cost of a physics step with many bodies on a floor, and of sphere-overlap queries into a caller's buffer.
#include "bench/common/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// Bullet allocates through its own hook, not operator new: count those too.
uint64_t g_bulletAllocations = 0;
void* CountedAlloc(size_t size) {
    ++g_bulletAllocations;
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }
const bool g_hooked = [] {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    return true;
}();

uint64_t Allocations() { return ash::bench::AllocationCount() + g_bulletAllocations; }

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(double(Allocations() - before), benchmark::Counter::kAvgIterations);
}

// A 100 m floor with `count` boxes and balls on it in a grid, each sliding off in a seeded random direction
// so they keep meeting; `awake` keeps every body from sleeping (the worst case).
void BuildFloor(ash::Application& app, int count, bool awake) {
    ash::Scene& scene = app.GetScene();
    ash::PhysicsWorld::Install(scene);
    ash::Node* floor = scene.CreateNode("floor");
    floor->SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<ash::BoxCollider>()->SetSize({100.f, 1.f, 100.f});
    const int side = int(std::ceil(std::sqrt(float(count))));
    for (int i = 0; i < count; ++i) {
        ash::Node* node = scene.CreateNode("body");
        node->SetPosition({(float(i % side) - side * 0.5f) * 1.6f, 0.5f, (float(i / side) - side * 0.5f) * 1.6f});
        if (i % 2 == 0) {
            node->AddComponent<ash::SphereCollider>();
        } else {
            node->AddComponent<ash::BoxCollider>();
        }
        auto* body = node->AddComponent<ash::RigidBody>();
        if (awake) body->SetSleepThreshold(0.f);
        ash::Random& random = app.GetRandom();
        body->SetVelocity({random.Range(-2.f, 2.f), 0.f, random.Range(-2.f, 2.f)});
    }
    for (int i = 0; i < 10; ++i) app.Frame(0.02f);  // built, landed, moving: steady state from here
}

void BM_PhysicsStep(benchmark::State& state) {
    ash::Application app;
    BuildFloor(app, int(state.range(0)), state.range(1) != 0);
    ash::Scene& scene = app.GetScene();
    ash::PhysicsWorld& world = *ash::PhysicsWorld::Of(scene);
    const uint64_t before = Allocations();
    for (auto _ : state) {
        world.FixedStep(scene, 0.02f);
        world.DeliverContacts(scene);
    }
    ReportAllocations(state, before);
    state.counters["bodies"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bodies", "awake"})
    ->Args({12, 1})
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMicrosecond);

// 1,000 queries of a 2 m sphere spread over the floor of 500 bodies, into one 16-entry buffer.
void BM_OverlapSphereNonAlloc1000(benchmark::State& state) {
    ash::Application app;
    BuildFloor(app, 500, true);
    ash::PhysicsWorld& world = *ash::PhysicsWorld::Of(app.GetScene());
    ash::Collider* buffer[16];
    int found = 0;
    const auto queries = [&] {
        for (int q = 0; q < 1000; ++q) {
            const glm::vec3 centre(float(q % 40) - 20.f, 0.5f, float(q / 40) - 12.f);
            found += world.OverlapSphereInto(centre, 2.f, buffer, 16);
        }
    };
    queries();  // the world's scratch space reaches its size once
    found = 0;
    const uint64_t before = Allocations();
    for (auto _ : state) {
        queries();
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    state.counters["hits/query"] = benchmark::Counter(double(found) / 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphereNonAlloc1000)->Unit(benchmark::kMicrosecond);

}  // namespace
