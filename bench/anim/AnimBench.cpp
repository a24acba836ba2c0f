// 500 animated rigs (a body and four limbs each, two looping clips with events, a bool-driven cross-fade)
// stepped as a frame of the scene would, plus allocations per frame.
#include "bench/common/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ash;

class Footsteps : public Behaviour {
    ASH_COMPONENT(Footsteps)
    int steps = 0;
    template <class F>
    static void Reflect(F& f) {
        // Clip events name their target as text, so this string has to match the "method" entries
        // in kRig.
        f.Method("Step", &Footsteps::Step);
    }
    // The event's int (0 or 1 in the Walk clip) is ignored; only the number of calls is kept.
    void Step(int) { ++steps; }
};

// Curve paths such as "Body/ArmL" are relative to the node carrying the Animator, so they must
// match the nodes built in BM_500Animators. Each curve ends on the value it starts with, which
// keeps the loop free of jumps.
constexpr const char* kRig = R"({
  "parameters": [{"name": "Moving", "type": "bool"}],
  "clips": [
    {"name": "Idle", "length": 2, "curves": [
      {"node": "Body", "property": "position", "interpolation": "smooth",
       "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0.05, 0]}, {"t": 2, "v": [0, 0, 0]}]},
      {"node": "Body/ArmL", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 5]}, {"t": 1, "v": [0, 0, -5]}, {"t": 2, "v": [0, 0, 5]}]},
      {"node": "Body/ArmR", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, -5]}, {"t": 1, "v": [0, 0, 5]}, {"t": 2, "v": [0, 0, -5]}]}]},
    {"name": "Walk", "length": 0.8, "curves": [
      {"node": "Body", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.4, "v": [0, 0.1, 0]}, {"t": 0.8, "v": [0, 0, 0]}]},
      {"node": "Body/LegL", "property": "rotation", "interpolation": "smooth", "keys": [{"t": 0, "v": [30, 0, 0]}, {"t": 0.4, "v": [-30, 0, 0]}, {"t": 0.8, "v": [30, 0, 0]}]},
      {"node": "Body/LegR", "property": "rotation", "interpolation": "smooth", "keys": [{"t": 0, "v": [-30, 0, 0]}, {"t": 0.4, "v": [30, 0, 0]}, {"t": 0.8, "v": [-30, 0, 0]}]},
      {"node": "Body", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.4, "v": [1.05, 0.95, 1.05]}, {"t": 0.8, "v": [1, 1, 1]}]}],
     "events": [{"time": 0.0, "method": "Step", "int": 0}, {"time": 0.4, "method": "Step", "int": 1}]}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"param": "Moving"}]},
    {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"param": "Moving", "mode": "ifNot"}]}]
})";

// Builds all the rigs first, then measures one scene frame per iteration, so set-up cost stays out
// of the timing.
void BM_500Animators(benchmark::State& state) {
    Application app;
    Scene& scene = app.GetScene();
    auto controller = AnimatorController::Parse(kRig, "bench");
    std::vector<Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        Node* root = scene.CreateNode("Monster");
        Node* body = scene.CreateNode("Body", root);
        for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) scene.CreateNode(limb, body);
        root->AddComponent<Footsteps>();
        auto* a = root->AddComponent<Animator>();
        a->SetController(controller);
        // Gives five speeds from 0.5 to 1.5, so the rigs drift out of step. Stepping by two in the
        // loop below still meets all five: i = 0, 2, 4, 6, 8 gives remainders 0, 2, 4, 1, 3.
        a->speed = 0.5f + float(i % 5) * 0.25f;
        animators.push_back(a);
    }
    // These frames run before the allocation count is read, which keeps first-frame work out of
    // allocs/frame.
    app.RunFrames(2);
    uint64_t frames = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Half of the rigs change between walking and standing every 30 frames: cross-fades keep happening.
        if (frames % 30 == 0)
            for (size_t i = 0; i < animators.size(); i += 2) animators[i]->SetBool("Moving", (frames / 30) % 2 == 0);
        // The frame time is fixed, so the animation advances equally however fast the machine is.
        // Moving is set at frame 0, cleared at 30 and set again at 60; at this step 30 frames are
        // half a second, longer than the 0.2 s cross-fade.
        app.Frame(1.f / 60.f);
        ++frames;
    }
    // The count belongs to the calling thread, so allocations made on other threads do not show
    // here.
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(state.iterations());
    // Inverting the rate gives time per animator: 1000 frames in 2 s are 250,000 animator updates
    // a second, reported as 4 microseconds each.
    state.counters["per animator"] = benchmark::Counter(double(state.iterations()) * 500.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_500Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
