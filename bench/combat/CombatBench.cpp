// A level of monsters fighting, headless, as the game runs it: N rigs of the roster (every ability kind among
// them) on a wide floor, each possessed by a rival ghost and asking for both its abilities every frame, as
// the AI does, so shots, beams, blasts, shields and melee swings are always in flight. Hit points are topped
// up every frame so the fight never thins out. One benchmark iteration is one frame.
#include "bench/common/AllocationCounter.h"
#include "bench/common/MonsterArena.h"
#include "engine/scene/Application.h"
#include "game/combat/AbilityHolder.h"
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

void FightingMonsters(benchmark::State& state) {
    const int count = int(state.range(0));
    bench::MonsterArena arena("kestrune-bench-combat", count, kSpacing);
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
            Monster& m = *monsters[i];
            m.mvtController->InputMove({std::sin(a), 0.f, std::cos(a)});
            if (m.monsterState() != Monster::MonsterState::Possessed) continue;
            m.SetHps(m.baseHps);
            if (AbilityHolder* slot = SlotOf(m.primaryAbility)) slot->UseAbility();
            if (AbilityHolder* slot = SlotOf(m.secondAbility)) slot->UseAbility();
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

BENCHMARK(FightingMonsters)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
