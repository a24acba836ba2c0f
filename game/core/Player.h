#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Game.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ash {
class Joystick;
}

namespace Kestrune {

class MvtController;
class PlayerGhost;

/// The human player across levels: spawns the player's ghost at each level's spawn point, places the chosen
/// monster when play starts, turns the stick into a direction on the camera's ground plane and hands it to
/// whatever body the player steers (the free ghost, or the monster it possesses). The ghost's death loses
/// the level.
class Player : public VXBehaviour {
    ASH_COMPONENT(Player)

    /// Sideways offset of the starting monster from the level's bonus spawn point, in metres.
    static constexpr float START_MONSTER_OFFSET = 2.f;

    ash::Asset<ash::Template> playerGhostPrefab;
    /// The on-screen stick, when the interface has one (keys and gamepads work without it).
    ash::Ref<ash::Joystick> joystick;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, playerGhostPrefab);
        ASH_FIELD(f, joystick);
    }

    PlayerGhost* playerGhost() const { return _playerGhost.Get(); }
    MvtController* inputController() const { return _inputController.Get(); }

    /// Places a new ghost at `spawnPoint` (called by every new level on its first frame), replacing the
    /// previous one.
    void RespawnPlayerGhost(ash::Ref<ash::Node> spawnPoint);
    /// Places the selected monster (base or evolved form) beside the level's bonus spawn point, at the start
    /// of play.
    void SpawnPlayerMonster(Game::States state);
    /// Lets go of the on-screen stick, as if the finger were lifted.
    void ReleaseJoystick();

    /// The direction the stick asks for in the ground plane of a camera with this forward and right: full
    /// length whatever the deflection, zero without one.
    static glm::vec3 SteeringDirection(glm::vec2 stick, glm::vec3 cameraForward, glm::vec3 cameraRight);

    /// The spawn point of the last respawn, or none.
    ash::Ref<ash::Node> LastSpawnPoint() const { return _lastSpawnPoint; }
    int RespawnCount() const { return _respawnCount; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    glm::vec2 ReadStick() const;

    ash::Ref<PlayerGhost> _playerGhost;
    ash::Ref<MvtController> _inputController;
    ash::Ref<ash::Node> _lastSpawnPoint;
    int _respawnCount = 0;
};

}  // namespace Kestrune

#include "engine/ui/Joystick.h"
#include "game/entities/MvtController.h"
#include "game/entities/PlayerGhost.h"
