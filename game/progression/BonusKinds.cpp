/*
 * Defines what the bonus kinds do when switched. MonsterBonus looks up the current map's spawn
 * point and instantiates its template there, giving up with a log message if either is missing;
 * Bear and Hotdog only log.
 */
#include "game/progression/BonusKinds.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/core/Map.h"

namespace Kestrune {

void MonsterBonus::Activate() {
    Game* game = GAME().Get();
    Map* map = game ? game->map().Get() : nullptr;
    const ash::Node* spot = map ? map->bonusSpawnPoint.Get() : nullptr;
    // Also catches a missing game or map, so `map` can be dereferenced below.
    if (!spot) {
        ASH_LOG_WARN("game", "bonus '{}': the level has no bonus spawn point; no extra monster", key);
        return;
    }
    const ash::Template* prefab = _monsterPrefab.Get();
    if (!prefab) {
        ASH_LOG_ERROR("game", "bonus '{}': no monster template ('{}')", key, _monsterPrefab.path);
        return;
    }
    // The map's node becomes the parent, which makes the monster part of the level's subtree. Each
    // call spawns another one, and Deactivate leaves it in place.
    GetScene()->Instantiate(prefab->Root(), spot->Position(), spot->Rotation(), &map->GetNode());
}

void Bear::Activate() { ASH_LOG_INFO("game", "bear activated"); }
void Bear::Deactivate() { ASH_LOG_INFO("game", "bear deactivated"); }
void Hotdog::Activate() { ASH_LOG_INFO("game", "hotdog activated"); }
void Hotdog::Deactivate() { ASH_LOG_INFO("game", "hotdog deactivated"); }

}  // namespace Kestrune
