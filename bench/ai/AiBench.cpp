// The rivals' brains at work, headless. PlayedLevel/N: level N played by the bot against its authored rivals
// as the headless autoplay plays it (no per-frame interface layout), one iteration per frame, reported as
// simulated seconds per wall-clock second; level 1 has 3 rivals, level 12 six (13 monsters with the bot's). RivalCrowd/N: N
// monsters of the roster on a wide floor, each taken by a rival ghost whose monster AI chases and fights
// the others, so detectors, path re-planning on its frame budget and abilities all run.
#include "app/InputBindings.h"
#include "bench/common/MonsterArena.h"
#include "bench/common/SteadyFrames.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/PlayerBot.h"
#include "game/base/GameContext.h"
#include "engine/ui/UISystem.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/ResourcesManager.h"
#include "game/core/GameSession.h"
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
    if (ash::UISystem* ui = scene.GetSystem<ash::UISystem>()) ui->SetLayoutEveryFrame(false);
    session.RunFrames(2);
    Game* game = session.Context().services.game.Get();
    DataManager* store = session.Context().services.dataManager.Get();
    ResourcesManager* resources = session.Context().services.resourcesManager.Get();
    for (int level = 1; store && level < int(state.range(0)); ++level) store->NextLevel();
    // The home screen built level 1 already: the next home chooses the template of the stored level.
    if (resources) resources->SetMapLast({});
    PlayerBot bot;
    auto replay = [&] {
        if (game->state() == Game::States::Playing) return;
        game->SetState(Game::States::Home);
        game->SetState(Game::States::Playing);
        session.RunFrames(2);
    };
    replay();
    // Won levels advance as they would in a run: the label names the level the measure starts on.
    if (resources && resources->mapLast()) state.SetLabel("from " + resources->mapLast()->Path());
    bench::MeasureSteadyFrames(state, 120, [&] {
        replay();
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    });
    state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    session.Quit();
    std::filesystem::remove_all(data);
}

void RivalCrowd(benchmark::State& state) {
    const int count = int(state.range(0));
    bench::MonsterArena arena("kestrune-bench-ai-crowd", count, kSpacing);
    if (!arena.Started()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    GameSession& session = arena.Session();
    arena.TheGame().SetState(Game::States::Playing);
    // Every ghost takes its monster; the ghost AI hands each body to a monster AI.
    arena.PossessAll();
    bench::MeasureSteadyFrames(state, 120, [&] { session.App().Frame(kFrame); });
    state.counters["per_monster_us"] = benchmark::Counter(
        double(state.iterations()) * double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(count) + " rival monsters");
}

BENCHMARK(PlayedLevel)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RivalCrowd)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
