// A level of monsters fighting, headless, as the game runs it: N rigs of the roster (every ability kind among
// them) on a wide floor, each possessed by a rival ghost and asking for both its abilities every frame, as
// the AI does, so shots, beams, blasts, shields and melee swings are always in flight. Hit points are topped
// up every frame so the fight never thins out. One benchmark iteration is one frame.
#include "bench/common/MonsterArena.h"
#include "game/combat/AbilityHolder.h"
#include "game/entities/Monster.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using namespace Kestrune;

constexpr float kSpacing = 3.f;

void FightingMonsters(benchmark::State& state) {
    bench::MonsterArena arena("kestrune-bench-combat", int(state.range(0)), kSpacing);
    if (!arena.Started()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    arena.MeasureFrames(state, [](Monster& m, size_t index, double t) {
        bench::MonsterArena::Circle(m, index, t);
        if (m.monsterState() != Monster::MonsterState::Possessed) return;
        m.SetHps(m.baseHps);
        if (AbilityHolder* slot = SlotOf(m.primaryAbility)) slot->UseAbility();
        if (AbilityHolder* slot = SlotOf(m.secondAbility)) slot->UseAbility();
    });
}

BENCHMARK(FightingMonsters)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
