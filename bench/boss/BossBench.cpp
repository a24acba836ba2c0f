// A boss level of the real game played by the bot, headless, one iteration per frame: the boss turning and
// shooting at the player's body, its shots in flight, the health bars, the rivals' brains and the boss camera.
// The level is rebuilt as a boss level whenever it ends, so every frame measured is a boss-level frame.
#include "app/InputBindings.h"
#include "bench/common/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/PlayerBot.h"
#include "game/base/GameContext.h"
#include "game/combat/Boss.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"
#include "game/core/ResourcesManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace Kestrune;

constexpr float kFrame = 1.f / 60.f;
/// The first boss level.
constexpr int kBossLevel = 5;

void BossLevelPlayed(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "kestrune-bench-boss-level";
    std::filesystem::remove_all(data);
    GameSession session(GameSessionOptions{.dataDir = data, .recordAudio = false});
    ash::Scene& scene = session.App().GetScene();
    ash::Input& input = scene.AddSystem<ash::Input>();
    App::BindGameActions(input);
    if (!session.Start()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    session.RunFrames(2);
    const GameServices& services = session.Context().services;
    Game* game = services.game.Get();
    PlayerBot bot;
    auto rebuild = [&] {
        if (game->state() == Game::States::Playing) return;
        // Back to the first boss level, chosen afresh, whatever the last one's result was.
        DataManager* store = services.dataManager.Get();
        while (store->GetLevel() < kBossLevel) store->NextLevel();
        while (store->GetLevel() > kBossLevel) store->PrevLevel();
        store->SetBossLevel(1);
        services.resourcesManager->SetMapLast(nullptr);
        // Home again is no change: leave it first, so the level is rebuilt.
        if (game->state() == Game::States::Home) game->SetState(Game::States::Playing);
        game->SetState(Game::States::Home);
        game->SetState(Game::States::Playing);
        session.RunFrames(2);
    };
    rebuild();
    if (!game->map() || !game->map()->GetNode().FindInSubtree<Boss>(true)) {
        state.SkipWithError("the level built is not a boss level");
        return;
    }
    for (int i = 0; i < 120; ++i) {
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    }
    int levels = 0;
    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) {
        if (game->state() != Game::States::Playing) ++levels;
        rebuild();
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["levels_ended"] = levels;
    session.Quit();
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BossLevelPlayed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
