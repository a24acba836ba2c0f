// A level of living monsters, headless, as the game runs it: N rigs of the roster on a wide floor, each
// possessed by a rival ghost (outline, name tag, health bar, animator, "alive" look), steered in slowly turning
// directions. One benchmark iteration is one frame (movement, physics, animators, tags, effects, tweens).
#include "bench/common/MonsterArena.h"
#include "game/entities/Monster.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using namespace Kestrune;

constexpr float kSpacing = 3.f;

void LivingMonsters(benchmark::State& state) {
    bench::MonsterArena arena("kestrune-bench-entities", int(state.range(0)), kSpacing);
    if (!arena.Started()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    arena.MeasureFrames(state, &bench::MonsterArena::Circle);
}

BENCHMARK(LivingMonsters)->Arg(12)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
