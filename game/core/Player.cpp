#include "game/core/Player.h"

namespace Kestrune {

void Player::RespawnPlayerGhost(ash::Ref<ash::Node> spawnPoint) {
    _lastSpawnPoint = spawnPoint;
    ++_respawnCount;
}

}  // namespace Kestrune
