#pragma once
// The crowd the game-level benchmarks measure: a game session whose level holds a square grid of roster
// monsters on a floor wide enough for all of them, each with a rival ghost standing beside it, ready to be
// possessed. Frames are run by the benchmark itself.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace benchmark {
class State;
}  // namespace benchmark

namespace Kestrune {
class EnemyGhost;
class Game;
class GameSession;
class Monster;
}  // namespace Kestrune

namespace Kestrune::bench {

class MonsterArena {
public:
    /// Starts a session in a fresh folder named `folder` under the temporary folder and places `count`
    /// monsters `spacing` metres apart. Check Started() before use.
    MonsterArena(const char* folder, int count, float spacing);
    /// Quits the session and removes its folder.
    ~MonsterArena();
    MonsterArena(const MonsterArena&) = delete;
    MonsterArena& operator=(const MonsterArena&) = delete;

    bool Started() const { return _game != nullptr; }
    GameSession& Session() { return *_session; }
    Game& TheGame() { return *_game; }

    /// Every ghost takes the monster beside it.
    void PossessAll();

    /// What a benchmark does to monster `index` before each frame, `t` game seconds into the run.
    using Steer = std::function<void(Monster& monster, size_t index, double t)>;
    /// The crowd benchmark: every monster possessed and the level playing, then frames of 1/60 s, each after
    /// `steer` ran for every monster. Settling frames first (possession effects finish, pools and layouts
    /// fill), then one benchmark iteration per frame; reports the allocations per frame and the monsters
    /// still possessed.
    void MeasureFrames(benchmark::State& state, const Steer& steer);
    /// Steering in slowly turning directions, each monster a little ahead of the one before.
    static void Circle(Monster& monster, size_t index, double t);

    std::vector<Monster*> monsters;
    std::vector<EnemyGhost*> ghosts;

private:
    std::filesystem::path _folder;
    std::unique_ptr<GameSession> _session;
    Game* _game = nullptr;
};

}  // namespace Kestrune::bench
