// The rivals' brains at work, headless. PlayedLevel/N: level N played by the bot against its authored rivals
// as the headless autoplay plays it (no per-frame interface layout), one iteration per frame, reported as
// simulated seconds per wall-clock second; level 1 has 3 rivals, level 12 six (13 monsters with the bot's).
// PlayedLevelPhysics/N: the same, with the rigid-body library's own cost per physics step. RivalCrowd/N: N
// monsters of the roster on a wide floor, each taken by a rival ghost whose monster AI chases and fights
// the others, so detectors, path re-planning on its frame budget and abilities all run.
#include "app/InputBindings.h"
#include "bench/common/MonsterArena.h"
#include "bench/common/SteadyFrames.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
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

// A game session playing level `level` with the bot, as the headless autoplay plays it; `frame()` runs one
// frame, replaying the level whenever it ended.
class LevelPlay {
public:
    LevelPlay(benchmark::State& state, const char* folder)
        : _data(FreshFolder(folder)), _session(GameSessionOptions{.dataDir = _data, .recordAudio = false}) {
        ash::Scene& scene = _session.App().GetScene();
        _input = &scene.AddSystem<ash::Input>();
        App::BindGameActions(*_input);
        if (!_session.Start()) {
            state.SkipWithError("the game's scene does not load");
            return;
        }
        if (ash::UISystem* ui = scene.GetSystem<ash::UISystem>()) ui->SetLayoutEveryFrame(false);
        _session.RunFrames(2);
        _game = _session.Context().services.game.Get();
        DataManager* store = _session.Context().services.dataManager.Get();
        ResourcesManager* resources = _session.Context().services.resourcesManager.Get();
        for (int level = 1; store && level < int(state.range(0)); ++level) store->NextLevel();
        // The home screen built level 1 already: the next home chooses the template of the stored level.
        if (resources) resources->SetMapLast({});
        Replay();
        // Won levels advance as they would in a run: the label names the level the measure starts on.
        if (resources && resources->mapLast()) state.SetLabel("from " + resources->mapLast()->Path());
    }
    ~LevelPlay() {
        if (Started()) _session.Quit();
        std::filesystem::remove_all(_data);
    }
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    bool Started() const { return _game != nullptr; }
    GameSession& Session() { return _session; }
    void Frame() {
        Replay();
        _bot.Tick(_session.App().GetScene(), *_input);
        _session.App().Frame(kFrame);
    }

private:
    void Replay() {
        if (_game->state() == Game::States::Playing) return;
        _game->SetState(Game::States::Home);
        _game->SetState(Game::States::Playing);
        _session.RunFrames(2);
    }

    std::filesystem::path _data;
    GameSession _session;
    ash::Input* _input = nullptr;
    Game* _game = nullptr;
    PlayerBot _bot;
};

void PlayedLevel(benchmark::State& state) {
    LevelPlay play(state, "kestrune-bench-ai-level");
    if (!play.Started()) return;
    bench::MeasureSteadyFrames(state, 120, [&] { play.Frame(); });
    state.counters["sim_s_per_s"] = benchmark::Counter(double(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

// The same level, reporting what the rigid-body library's own step costs in it (collision detection, solver
// and integration, without our bookkeeping) and what it simulates: what a faster headless run would have
// to beat, since every physics step of the game has to be taken.
void PlayedLevelPhysics(benchmark::State& state) {
    LevelPlay play(state, "kestrune-bench-ai-level-physics");
    if (!play.Started()) return;
    const ash::PhysicsWorld* world = ash::PhysicsWorld::Of(play.Session().App().GetScene());
    if (!world) {
        state.SkipWithError("the game's scene has no physics world");
        return;
    }
    double stepSeconds = 0.0, steps = 0.0, bodies = 0.0, awake = 0.0, pairs = 0.0, contacts = 0.0;
    uint64_t seen = world->Stats().steps;
    bench::MeasureSteadyFrames(state, 120, [&] {
        play.Frame();
        const ash::PhysicsStats stats = world->Stats();
        if (stats.steps == seen) return;
        seen = stats.steps;
        stepSeconds += stats.stepSeconds;
        steps += 1.0;
        bodies += stats.bodies;
        awake += stats.awakeBodies;
        pairs += stats.pairs;
        contacts += stats.contacts;
    });
    if (steps == 0.0) return;
    state.counters["bullet_us_per_step"] = stepSeconds / steps * 1e6;
    state.counters["bodies"] = bodies / steps;
    state.counters["awake"] = awake / steps;
    state.counters["pairs"] = pairs / steps;
    state.counters["contacts"] = contacts / steps;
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
BENCHMARK(PlayedLevelPhysics)->Arg(12)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RivalCrowd)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
