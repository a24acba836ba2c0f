/*
 * Adds up game time while the player's living ghost has no body and IsStalemate holds for the
 * current map, then kills the ghost at GRACE_SECONDS. One frame on which a condition fails sets
 * the count back to zero, so the time must be unbroken.
 */
#include "game/combat/StalemateWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/combat/Boss.h"
#include "game/core/Game.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"

#include <vector>

namespace Kestrune {

bool StalemateWatch::IsStalemate(const ash::Node& level) {
    std::vector<Boss*> bosses;
    level.FindAllInSubtree(bosses, true);
    for (const Boss* boss : bosses)
        if (boss->isAlive()) return false;
    std::vector<Monster*> monsters;
    level.FindAllInSubtree(monsters, true);
    for (const Monster* monster : monsters) {
        // One held back for a later drop has not come alive yet: it will be there to take.
        if (monster->IsPossessable() || !monster->GetNode().ActiveInHierarchy()) return false;
        // A rival counts only while the monster it holds is alive.
        if (monster->isAlive() && dynamic_cast<const EnemyGhost*>(monster->myGhost())) return false;
    }
    // A level without bosses or monsters also ends up here.
    return true;
}

void StalemateWatch::OnUpdate() {
    const Game* game = GAME().Get();
    const Player* player = PLAYER().Get();
    const PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
    const Map* map = game ? game->map().Get() : nullptr;
    // The order matters: the null tests guard what follows them, and the search through the whole
    // level runs only when all else holds.
    if (!game || game->state() != Game::States::Playing || !ghost || !ghost->isAlive() || ghost->currentMonster() ||
        !map || !IsStalemate(map->GetNode())) {
        _stalled = 0.f;
        return;
    }
    _stalled += GetTime().Delta();
    if (_stalled < GRACE_SECONDS) return;
    // Cleared so that Kill is not repeated on the next frame.
    _stalled = 0.f;
    ASH_LOG_INFO("game", "no body left to take and no rival able to strike: the level is lost");
    player->playerGhost()->Kill();
}

}  // namespace Kestrune
