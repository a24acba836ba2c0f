// The rivals' brains at work, headless. PlayedLevel: a real level played by the bot against the authored
// rivals, one iteration per frame, reported as simulated seconds per wall-clock second. RivalCrowd/N: N
// monsters of the roster on a wide floor, each taken by a rival ghost whose monster AI chases and fights
// the others, so detectors, path re-planning on its frame budget and abilities all run.
#include "app/InputBindings.h"
#include "bench/common/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/PlayerBot.h"
#include "game/base/GameContext.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Kestrune;

constexpr float kFrame = 1.f / 60.f;
constexpr float kSpacing = 4.f;

std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    return data;
}

void PlayedLevel(benchmark::State& state) {
    const std::filesystem::path data = FreshFolder("kestrune-bench-ai-level");
    GameSession session(GameSessionOptions{.dataDir = data, .recordAudio = false});
    ash::Scene& scene = session.App().GetScene();
    ash::Input& input = scene.AddSystem<ash::Input>();
    App::BindGameActions(input);
    if (!session.Start()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    session.RunFrames(2);
    Game* game = session.Context().services.game.Get();
    PlayerBot bot;
    auto replay = [&] {
        if (game->state() == Game::States::Playing) return;
        game->SetState(Game::States::Home);
        game->SetState(Game::States::Playing);
        session.RunFrames(2);
    };
    replay();
    for (int i = 0; i < 120; ++i) {
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    }
    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        replay();
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    session.Quit();
    std::filesystem::remove_all(data);
}

void RivalCrowd(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::filesystem::path data = FreshFolder("kestrune-bench-ai-crowd");
    GameSession session(GameSessionOptions{.dataDir = data, .recordAudio = false});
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
    floor->AddComponent<ash::BoxCollider>()->SetSize(
        glm::vec3(float(side) * kSpacing + 20.f, 1.f, float(side) * kSpacing + 20.f));
    ash::Resources& resources = session.Resources();
    auto rival = resources.Load<ash::Template>("Ghosts/RivalGhost");
    std::vector<std::shared_ptr<const ash::Template>> forms;
    for (int id = 1; id <= 12; ++id)
        forms.push_back(resources.Load<ash::Template>("Monsters/Monster" + std::to_string(id)));
    std::vector<Monster*> monsters;
    std::vector<EnemyGhost*> ghosts;
    const float origin = -float(side - 1) * kSpacing / 2.f;
    const glm::quat facing(1.f, 0.f, 0.f, 0.f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at(origin + float(i % side) * kSpacing, 0.f, origin + float(i / side) * kSpacing);
        monsters.push_back(scene.Instantiate(forms[size_t(i) % forms.size()]->Root(), at, facing, &level)
                               ->GetComponent<Monster>());
        ghosts.push_back(scene.Instantiate(rival->Root(), at + glm::vec3(0.f, 0.f, -1.f), facing, &level)
                             ->GetComponent<EnemyGhost>());
    }
    session.RunFrames(2);
    game->SetState(Game::States::Playing);
    // Every ghost takes its monster; the ghost AI hands each body to a monster AI.
    for (int i = 0; i < count; ++i) ghosts[size_t(i)]->TryPossessMonster(&monsters[size_t(i)]->GetNode());
    for (int i = 0; i < 120; ++i) session.App().Frame(kFrame);

    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) session.App().Frame(kFrame);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["per_monster_us"] = benchmark::Counter(
        double(state.iterations()) * double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(count) + " rival monsters");
    session.Quit();
    std::filesystem::remove_all(data);
}

BENCHMARK(PlayedLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RivalCrowd)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
