#include "game/progression/ChallengeCounters.h"

#include "game/core/DataManager.h"
#include "game/core/Player.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/PlayerGhost.h"

namespace Kestrune {

bool ChallengeCounters::IsKept(std::string_view key) {
    for (std::string_view kept : KEYS)
        if (kept == key) return true;
    return false;
}

void ChallengeCounters::OnCreate() {
    VXBehaviour::OnCreate();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &ChallengeCounters::OnStateChanged);
    if (Context())
        EnemyGhost::onEnemyKilled(*this).Subscribe(this, [this](AGhost*) {
            const Game* game = GAME().Get();
            if (game && game->state() == Game::States::Playing) Count(RIVALS_KILLED);
        });
}

void ChallengeCounters::OnStateChanged(Game::States state) {
    const Game* game = GAME().Get();
    if (state == Game::States::Playing) Count(LEVELS_PLAYED);
    if (state == Game::States::Win) {
        Count(WINS);
        if (game && game->IsBossMap()) Count(BOSS_WINS);
    }
    // The player's ghost of a new level is built on the level's first frame; it is followed from then on,
    // so the monster it takes at the start of play counts too.
    Player* player = PLAYER().Get();
    PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
    if (!ghost || _followed.Get() == ghost) return;
    _followed = ghost;
    ghost->onMonsterPossessed().Subscribe(this, [this](Monster* monster) {
        if (monster) Count(POSSESSIONS);
    });
}

void ChallengeCounters::Count(const char* key) {
    if (DataManager* data = DATAMANAGER().Get()) data->AddChallengeAmount(key, 1);
}

}  // namespace Kestrune
