#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The root component of one level instance. On its first frame it respawns the player's ghost at its
/// spawn point and starts listening for rival deaths; each death schedules a win check one second later.
/// The rival ghosts (and a boss level's boss) are authored below the map's node.
class Map : public VXBehaviour {
    ASH_COMPONENT(Map)

    static constexpr float CHECK_WIN_DELAY = 1.f;

    /// Where the player's ghost is placed.
    ash::Ref<ash::Node> spawnPoint;
    /// Where the player's starting monster is placed when play begins.
    ash::Ref<ash::Node> bonusSpawnPoint;

    /// Wins the level when no rival ghost is left below the map (inactive ones count: a rival inside a
    /// monster is inactive but alive).
    void CheckWin();
    /// Rival ghosts below the map, inactive ones included, not counting those being destroyed.
    int RivalCount() const;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, spawnPoint);
        ASH_FIELD(f, bonusSpawnPoint);
        f.Method("CheckWin", &Map::CheckWin);
    }

protected:
    void OnStart() override;
};

}  // namespace Kestrune
