// A level of living monsters, headless, as the game runs it: N rigs of the roster on a wide floor, each
// possessed by a rival ghost (outline, name tag, health bar, animator, "alive" look), steered in slowly turning
// directions. One benchmark iteration is one frame (movement, physics, animators, tags, effects, tweens).
#include "bench/common/AllocationCounter.h"
#include "bench/common/MonsterArena.h"
#include "engine/scene/Application.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <benchmark/benchmark.h>


#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Kestrune;

constexpr float kFrame = 1.f / 60.f;
constexpr float kSpacing = 3.f;

void LivingMonsters(benchmark::State& state) {
    const int count = int(state.range(0));
    bench::MonsterArena arena("kestrune-bench-entities", count, kSpacing);
    if (!arena.Started()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    GameSession& session = arena.Session();
    std::vector<Monster*>& monsters = arena.monsters;
    arena.PossessAll();
    arena.TheGame().SetState(Game::States::Playing);

    double t = 0.0;
    auto steer = [&] {
        t += kFrame;
        for (size_t i = 0; i < monsters.size(); ++i) {
            const float a = float(t * 2.5 + double(i) * 0.7);
            monsters[i]->mvtController->InputMove({std::sin(a), 0.f, std::cos(a)});
        }
    };
    // Possession effects finish, colours fade back, pools and tag layouts settle.
    for (int i = 0; i < 180; ++i) {
        steer();
        session.App().Frame(kFrame);
    }

    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        steer();
        session.App().Frame(kFrame);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    int living = 0;
    for (Monster* m : monsters) living += m->monsterState() == Monster::MonsterState::Possessed;
    state.counters["possessed"] = living;
    state.SetLabel(std::to_string(count) + " monsters");
}

BENCHMARK(LivingMonsters)->Arg(12)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
