/*
 * Builds a grid of monster and ghost pairs inside the running game's level, then drives it frame
 * by frame for a benchmark. The two public vectors run in parallel: the same index means the same
 * pair, and possession and steering rely on that. The constructor has to succeed before the crowd
 * is possessed or measured.
 */
#include "bench/common/MonsterArena.h"

#include "bench/common/SteadyFrames.h"

#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace Kestrune::bench {

namespace {
// Templates are numbered from 1 to this value.
constexpr int kRosterSize = 12;
constexpr float kFrame = 1.f / 60.f;
constexpr int kSettlingFrames = 180;
}  // namespace

// _game is assigned last, so an early return leaves it null and Started() false.
MonsterArena::MonsterArena(const char* folder, int count, float spacing)
    : _folder(std::filesystem::temp_directory_path() / folder) {
    std::filesystem::remove_all(_folder);
    _session = std::make_unique<GameSession>(GameSessionOptions{.dataDir = _folder, .recordAudio = false});
    if (!_session->Start()) return;
    _session->RunFrames(2);
    Game* game = _session->Context().services.game.Get();
    if (!game || !game->map()) return;
    ash::Scene& scene = _session->App().GetScene();
    ash::Node& level = game->map()->GetNode();

    // The smallest square that holds the crowd: 50 monsters need a side of 8, and at spacing 4 the
    // floor is 8 * 4 + 20 = 52 wide.
    const int side = int(std::ceil(std::sqrt(float(count))));
    const float width = float(side) * spacing + 20.f;
    ash::Node* floor = scene.CreateNode("BenchFloor", &level);
    floor->SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<ash::BoxCollider>()->SetSize(glm::vec3(width, 1.f, width));

    ash::Resources& resources = _session->Resources();
    const auto rival = resources.Load<ash::Template>("Ghosts/RivalGhost");
    std::vector<std::shared_ptr<const ash::Template>> forms;
    for (int id = 1; id <= kRosterSize; ++id)
        forms.push_back(resources.Load<ash::Template>("Monsters/Monster" + std::to_string(id)));

    // Centres the grid on zero. With side 8 and spacing 4 it starts at -14, and monster 10 stands
    // in column 2, row 1, at x = -6, z = -10.
    const float origin = -float(side - 1) * spacing / 2.f;
    // glm takes w first, so this is the identity rotation.
    const glm::quat facing(1.f, 0.f, 0.f, 0.f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at(origin + float(i % side) * spacing, 0.f, origin + float(i / side) * spacing);
        // The roster repeats once used up: monster 12 has the same template as monster 0.
        monsters.push_back(scene.Instantiate(forms[size_t(i) % forms.size()]->Root(), at, facing, &level)
                               ->GetComponent<Monster>());
        ghosts.push_back(scene.Instantiate(rival->Root(), at + glm::vec3(0.f, 0.f, -1.f), facing, &level)
                             ->GetComponent<EnemyGhost>());
    }
    _session->RunFrames(2);
    _game = game;
}

// The session is destroyed before its folder is removed, so nothing in it still uses the files. It
// exists even after a failed start, so Quit needs no check.
MonsterArena::~MonsterArena() {
    _session->Quit();
    _session.reset();
    std::filesystem::remove_all(_folder);
}

void MonsterArena::PossessAll() {
    for (size_t i = 0; i < ghosts.size(); ++i) ghosts[i]->TryPossessMonster(&monsters[i]->GetNode());
}

void MonsterArena::MeasureFrames(benchmark::State& state, const Steer& steer) {
    PossessAll();
    TheGame().SetState(Game::States::Playing);
    double t = 0.0;
    // Time moves on before steering, so the first call sees 1/60 s, and t is never reset between
    // settling and measuring.
    auto frame = [&] {
        t += kFrame;
        for (size_t i = 0; i < monsters.size(); ++i) steer(*monsters[i], i, t);
        _session->App().Frame(kFrame);
    };
    MeasureSteadyFrames(state, kSettlingFrames, frame, "allocs/iter");
    int living = 0;
    // The comparison adds 1 or 0.
    for (Monster* m : monsters) living += m->monsterState() == Monster::MonsterState::Possessed;
    state.counters["possessed"] = living;
    state.SetLabel(std::to_string(monsters.size()) + " monsters");
}

void MonsterArena::Circle(Monster& monster, size_t index, double t) {
    // The heading turns 2.5 radians a second, a full circle in about 2.5 s, with neighbours 0.7
    // radians apart. Sine and cosine keep the input at length 1.
    const float a = float(t * 2.5 + double(index) * 0.7);
    if (MvtController* movement = monster.mvtController.Get()) movement->InputMove({std::sin(a), 0.f, std::cos(a)});
}

}  // namespace Kestrune::bench
