// Step cost of many concurrent tweens, and allocations per step and per created tween once the pool has
// grown. Allocations are counted by the program-wide operator new of bench/common.
#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ash;

struct World {
    Application app;
    Scene& scene = app.GetScene();
    TweenSystem& tweens = scene.AddSystem<TweenSystem>(16384);
    std::vector<Node*> nodes;

    explicit World(int count) {
        nodes.reserve(size_t(count));
        for (int i = 0; i < count; ++i) nodes.push_back(scene.CreateNode("n"));
        app.Frame(1.f / 60.f);  // sets the frame's delta that Update reads
    }
};

// 10,000 endless node tweens of mixed kinds, with an update callback on every tenth.
void BM_Step10kNodeTweens(benchmark::State& state) {
    World w(10000);
    int updates = 0;
    for (size_t i = 0; i < w.nodes.size(); ++i) {
        Node& n = *w.nodes[i];
        const float d = 0.5f + float(i % 7) * 0.1f;
        Tween t;
        switch (i % 4) {
            case 0: t = w.tweens.Move(n, {float(i % 13), 1.f, 0.f}, d); break;
            case 1: t = w.tweens.Scale(n, 1.5f, d); break;
            case 2: t = w.tweens.RotateBy(n, {0.f, 360.f, 0.f}, d); break;
            default: t = w.tweens.PunchPosition(n, {0.f, 0.5f, 0.f}, d, 4, 0.5f); break;
        }
        t.SetEase(Ease(i % kEaseCount)).SetLoops(-1, LoopType::Yoyo);
        if (i % 10 == 0) t.OnUpdate([&updates] { ++updates; });
    }
    w.tweens.Update(w.scene);  // first step reads every start value
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        w.tweens.Update(w.scene);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = double(w.tweens.ActiveCount());
    state.counters["allocs/step"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["ns/tween"] = benchmark::Counter(double(state.iterations()) * 10000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_Step10kNodeTweens)->Unit(benchmark::kMicrosecond);

// The same count of plain value tweens: the cost of the tween machinery without transform maths.
void BM_Step10kValueTweens(benchmark::State& state) {
    World w(0);
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        w.tweens.Value(0.f, 1.f, 0.5f + float(i % 5) * 0.1f, [v](float x) { *v = x; })
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    w.tweens.Update(w.scene);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        w.tweens.Update(w.scene);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/step"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["ns/tween"] = benchmark::Counter(double(state.iterations()) * 10000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Step10kValueTweens)->Unit(benchmark::kMicrosecond);

// Steady churn: each iteration creates 1,000 short tweens with completion callbacks, plus a 3-element
// sequence, and steps until they finish. After warm-up the pool is large enough, so nothing allocates.
void BM_CreateAndFinish(benchmark::State& state) {
    World w(1000);
    int completed = 0;
    auto wave = [&] {
        for (Node* n : w.nodes)
            w.tweens.Move(*n, {1.f, 2.f, 3.f}, 0.05f).SetDelay(0.01f).OnComplete([&completed, n] {
                completed += n != nullptr;
            });
        Sequence s = w.tweens.CreateSequence();
        s.Append(w.tweens.Scale(*w.nodes[0], 2.f, 0.02f))
            .AppendCallback([&completed] { ++completed; })
            .Append(w.tweens.Scale(*w.nodes[0], 1.f, 0.02f));
        for (int i = 0; i < 6; ++i) w.tweens.Update(w.scene);
    };
    wave();  // warm-up grows the pool and the lists
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) wave();
    state.counters["allocs/wave"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["tweens/s"] = benchmark::Counter(double(state.iterations()) * 1003.0, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
