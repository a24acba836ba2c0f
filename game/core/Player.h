#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The player object, as far as the game loop needs it: each new level hands it its spawn point.
/// Minimal on purpose: the player's ghost, the starting monster, movement and the death that loses the
/// level belong to the entities subsystem, which completes this class.
class Player : public VXBehaviour {
    ASH_COMPONENT(Player)

    /// Places the player's ghost at `spawnPoint` (called by every new level on its first frame).
    void RespawnPlayerGhost(ash::Ref<ash::Node> spawnPoint);

    /// The spawn point of the last respawn, or none.
    ash::Ref<ash::Node> LastSpawnPoint() const { return _lastSpawnPoint; }
    int RespawnCount() const { return _respawnCount; }

private:
    ash::Ref<ash::Node> _lastSpawnPoint;
    int _respawnCount = 0;
};

}  // namespace Kestrune
