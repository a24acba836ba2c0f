// Frame cost of the scene core: update dispatch, template instantiation and event raising.
#include "bench/common/AllocationCounter.h"
#include "engine/core/Event.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public ash::Behaviour {
    ASH_COMPONENT(Spinner)
    float angle = 0.f;

protected:
    // Adds one float per frame, so nearly all of the measured time per Spinner is the cost of
    // reaching it.
    void OnUpdate() override { angle += GetTime().Delta(); }
};

// Overrides no callback, so it adds components to the scene without adding update work of its own.
class Idle : public ash::Behaviour {
    ASH_COMPONENT(Idle)
};

// The caller reads `before` after its setup, so only allocations made since then are counted;
// kAvgIterations divides them by the iteration count.
void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(double(ash::bench::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}

// One frame with N ticking behaviours (plus as many idle ones, which must cost nothing).
void BM_FrameWithBehaviours(benchmark::State& state) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        ash::Node* node = scene.CreateNode("n");
        node->AddComponent<Spinner>();
        node->AddComponent<Idle>();
    }
    app.RunFrames(3);  // starts done, steady state from here
    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) app.Frame(1.f / 60.f);
    ReportAllocations(state, before);
    // The rate is n times the iterations per second, and kInvert turns it into time per item: 1000
    // Spinners in a 10 microsecond frame show as 10 ns. n counts Spinners only, so whatever the
    // Idle components cost is charged to them.
    state.counters["ns/behaviour"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Arg(10000);

// Instantiate and destroy a template of 50 nodes, one Spinner each.
void BM_InstantiateDestroy50(benchmark::State& state) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    ash::Node* live = scene.CreateNode("root");
    live->AddComponent<Spinner>();
    // 49 children plus the root make the 50 nodes.
    for (int i = 0; i < 49; ++i) scene.CreateNode("child", live)->AddComponent<Spinner>();
    for (auto _ : state) {
        ash::Node* clone = scene.Instantiate(*live);
        scene.Destroy(clone);
        // Flushing inside the loop keeps teardown in the measured time.
        scene.FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateDestroy50);

void BM_EventRaise100(benchmark::State& state) {
    ash::Event<int> ev;
    int sum = 0;
    // Each handler adds to sum by reference, so one Raise(1) adds 100.
    for (int i = 0; i < 100; ++i) ev.Subscribe([&sum](int v) { sum += v; });
    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        ev.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_EventRaise100);

}  // namespace
