// A level with every kind of hazard at work, headless, played by the bot: two flame turrets (sweeping and
// timed), a whirlwind on its path, a lift, a wall that collapses, a spinning sweeper and monsters coming down
// under canopies, all around the player's spawn so they act on the fight. One iteration is one frame.
// hazards:0 plays the same level without them, so the difference is what the hazards cost. boss:1 plays the
// first boss level instead (the boss turning and shooting at the player's body, its shots, its bar and the
// boss camera), rebuilt as a boss level whenever it ends.
#include "app/InputBindings.h"
#include "bench/common/SteadyFrames.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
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
#include "game/hazards/Elevator.h"
#include "game/hazards/Parachute.h"
#include "game/hazards/Whirlwind.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Kestrune;

constexpr float kFrame = 1.f / 60.f;
constexpr glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    return data;
}

/// The first boss level.
constexpr int kBossLevel = 5;

/// Makes the next level built the first boss level, whatever the last one's result was.
void AimAtBossLevel(GameSession& session) {
    const GameServices& services = session.Context().services;
    DataManager* store = services.dataManager.Get();
    if (!store || !services.resourcesManager) return;
    while (store->GetLevel() < kBossLevel) store->NextLevel();
    while (store->GetLevel() > kBossLevel) store->PrevLevel();
    store->SetBossLevel(1);
    services.resourcesManager->SetMapLast(nullptr);
}

class HazardSet {
public:
    explicit HazardSet(GameSession& session) : _session(session) {}

    /// Puts every hazard kind into the level being played, around its spawn point.
    void Place() {
        Game* game = _session.Context().services.game.Get();
        Map* map = game ? game->map().Get() : nullptr;
        if (!map || !map->spawnPoint) return;
        ash::Node& level = map->GetNode();
        const glm::vec3 c = map->spawnPoint->Position();
        Add("Hazards/FlameTurret", level, c + glm::vec3(4.f, 0.f, 4.f));
        Add("Hazards/FlameTurretTimed", level, c + glm::vec3(-4.f, 0.f, 4.f));
        Add("Hazards/Wall", level, c + glm::vec3(0.f, 0.f, 8.f));
        Add("Hazards/Sweeper", level, c + glm::vec3(6.f, 0.f, -2.f));

        ash::Node* path = Scene().CreateNode("BenchWhirlwindPath", &level);
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 1.047f;
            Scene().CreateNode("Point", path)->SetPosition(c + glm::vec3(5.f * std::sin(a), 0.f, 5.f * std::cos(a) + 3.f));
        }
        Hold<Whirlwind>("Hazards/Whirlwind", level, path->Child(0)->Position(), [&](Whirlwind& w) {
            w._path = path;
            w._speed = 2.f;
            w._upForce = 0.3f;
            w._attractForce = 0.06f;
        });
        Hold<Elevator>("Hazards/Elevator", level, c + glm::vec3(-6.f, 0.22f, -2.f), [](Elevator& lift) {
            lift._moveUpDuration = 2.5f;
            lift._moveUpDistance = 2.f;
            lift._moveInterval = 5.f;
        });
        DropMonsters(level, c);
    }

    /// Monsters under canopies above the spawn, as the later arenas send in.
    void DropMonsters(ash::Node& level, glm::vec3 c) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 at = c + glm::vec3(float(i - 1) * 3.f, 14.f + float(i), 6.f);
            ash::Node* holder = Scene().CreateNode("BenchDrop", &level);
            holder->SetActive(false);
            ash::Node* monster = Instantiate("Monsters/Monster" + std::to_string(1 + i * 4), *holder, at);
            ash::Node* canopy = Instantiate("Hazards/Canopy", *monster, at + glm::vec3(0.f, 2.4f, 0.f));
            if (monster) monster->AddComponent<Parachute>()->parachute = canopy;
            holder->SetActive(true);
        }
    }

private:
    ash::Scene& Scene() { return _session.App().GetScene(); }

    ash::Node* Instantiate(const std::string& path, ash::Node& parent, glm::vec3 at) {
        ash::Resources* resources = ash::Resources::Of(_session.App());
        auto source = resources ? resources->Load<ash::Template>(path) : nullptr;
        return source ? Scene().Instantiate(source->Root(), at, kIdentity, &parent) : nullptr;
    }

    void Add(const std::string& path, ash::Node& parent, glm::vec3 at) { Instantiate(path, parent, at); }

    /// A template whose behaviour is added by the level: filled in while inactive, then brought to life.
    template <class T, class Fill>
    T& Hold(const std::string& path, ash::Node& parent, glm::vec3 at, Fill&& fill) {
        ash::Node* holder = Scene().CreateNode("BenchHolder", &parent);
        holder->SetActive(false);
        ash::Node* node = Instantiate(path, *holder, at);
        T* behaviour = node->AddComponent<T>();
        fill(*behaviour);
        holder->SetActive(true);
        return *behaviour;
    }

    GameSession& _session;
};

void HazardLevel(benchmark::State& state) {
    const bool withHazards = state.range(0) != 0;
    const bool onBossLevel = state.range(1) != 0;
    const std::filesystem::path data = FreshFolder("kestrune-bench-hazards");
    GameSession session(GameSessionOptions{.dataDir = data, .recordAudio = false});
    ash::Scene& scene = session.App().GetScene();
    ash::Input& input = scene.AddSystem<ash::Input>();
    App::BindGameActions(input);
    if (!session.Start()) {
        state.SkipWithError("the game's scene does not load");
        return;
    }
    // The first frame builds the level behind the home screen.
    if (onBossLevel) AimAtBossLevel(session);
    session.RunFrames(2);
    Game* game = session.Context().services.game.Get();
    if (onBossLevel && (!game->map() || !game->map()->GetNode().FindInSubtree<Boss>(true))) {
        state.SkipWithError("the level built is not a boss level");
        return;
    }
    HazardSet hazards(session);
    PlayerBot bot;
    auto replay = [&] {
        if (game->state() == Game::States::Playing) return;
        if (onBossLevel) AimAtBossLevel(session);
        game->SetState(Game::States::Home);
        if (withHazards) hazards.Place();
        game->SetState(Game::States::Playing);
        session.RunFrames(2);
    };
    if (withHazards) hazards.Place();
    game->SetState(Game::States::Playing);
    // The wall falls, the first canopies come down and the effects reach their steady numbers.
    bench::MeasureSteadyFrames(state, 240, [&] {
        replay();
        bot.Tick(scene, input);
        session.App().Frame(kFrame);
    });
    state.SetLabel(std::string(withHazards ? "every hazard kind" : "no hazards added") +
                   (onBossLevel ? ", boss level" : ""));
    session.Quit();
    std::filesystem::remove_all(data);
}

BENCHMARK(HazardLevel)
    ->ArgNames({"hazards", "boss"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
