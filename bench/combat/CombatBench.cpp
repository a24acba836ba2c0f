// A level of monsters fighting, headless, as the game runs it: N rigs of the roster (every ability kind among
// them) on a wide floor, each possessed by a rival ghost and asking for both its abilities every frame, as
// the AI does, so shots, beams, blasts, shields and melee swings are always in flight. Hit points are topped
// up every frame so the fight never thins out. One benchmark iteration is one frame.
#include "bench/common/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/AbilityHolder.h"
#include "game/core/Game.h"
#include "game/base/GamePlatform.h"
#include "game/core/GameSession.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Kestrune;

constexpr float kFrame = 1.f / 60.f;
constexpr float kSpacing = 3.f;

void FightingMonsters(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "kestrune-bench-combat";
    std::filesystem::remove_all(data);
    GameSessionOptions options;
    options.dataDir = data;
    options.recordAudio = false;
    GameSession session(options);
    if (!session.Start()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    session.RunFrames(2);
    ash::Scene& scene = session.App().GetScene();
    Game* game = session.Context().services.game.Get();
    ash::Node& level = game->map()->GetNode();

    const int side = int(std::ceil(std::sqrt(float(count))));
    ash::Node* floor = scene.CreateNode("BenchFloor", &level);
    floor->SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<ash::BoxCollider>()->SetSize(glm::vec3(float(side) * kSpacing + 20.f, 1.f,
                                                               float(side) * kSpacing + 20.f));
    ash::Resources& resources = session.Resources();
    auto rival = resources.Load<ash::Template>("Ghosts/RivalGhost");
    std::vector<std::shared_ptr<const ash::Template>> forms;
    for (int id = 1; id <= 12; ++id) forms.push_back(resources.Load<ash::Template>("Monsters/Monster" + std::to_string(id)));

    std::vector<Monster*> monsters;
    std::vector<EnemyGhost*> ghosts;
    const float origin = -float(side - 1) * kSpacing / 2.f;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at(origin + float(i % side) * kSpacing, 0.f, origin + float(i / side) * kSpacing);
        ash::Node* m = scene.Instantiate(forms[size_t(i) % forms.size()]->Root(), at, glm::quat(1.f, 0.f, 0.f, 0.f),
                                         &level);
        monsters.push_back(m->GetComponent<Monster>());
        ash::Node* g = scene.Instantiate(rival->Root(), at + glm::vec3(0.f, 0.f, -1.f), glm::quat(1.f, 0.f, 0.f, 0.f),
                                         &level);
        ghosts.push_back(g->GetComponent<EnemyGhost>());
    }
    session.RunFrames(2);
    for (int i = 0; i < count; ++i) ghosts[size_t(i)]->TryPossessMonster(&monsters[size_t(i)]->GetNode());
    game->SetState(Game::States::Playing);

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
    session.Quit();
    std::filesystem::remove_all(data);
}

BENCHMARK(FightingMonsters)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
