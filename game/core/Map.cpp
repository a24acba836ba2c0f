#include "game/core/Map.h"

#include "game/core/Game.h"
#include "game/core/IRivalGhost.h"
#include "game/core/Player.h"

#include <vector>

namespace Kestrune {

void Map::OnStart() {
    if (Player* player = PLAYER().Get()) player->RespawnPlayerGhost(spawnPoint);
    // Owned by this map: once the level is destroyed the listener is dropped, so a late death schedules
    // nothing.
    IRivalGhost::onRivalKilled(*this).Subscribe(this, [this](IRivalGhost*) { CallLater("CheckWin", CHECK_WIN_DELAY); });
}

int Map::RivalCount() const {
    std::vector<IRivalGhost*> rivals;
    GetNode().FindAllInSubtree(rivals, true);
    int count = 0;
    for (IRivalGhost* rival : rivals) {
        auto* component = dynamic_cast<ash::Component*>(rival);
        if (!component || !component->IsDestroying()) ++count;
    }
    return count;
}

void Map::CheckWin() {
    if (RivalCount() > 0) return;
    if (Game* game = GAME().Get()) game->Win();
}

}  // namespace Kestrune
