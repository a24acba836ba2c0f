#include "game/entities/AGhost.h"

#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/core/KillZone.h"
#include "game/core/Map.h"
#include "game/entities/MultiplayerInfo.h"

namespace Kestrune {

void AGhost::OnStart() {
    if (MultiplayerInfo* info = MultiplayerInfo::Instance(*this).Get()) {
        _playerMultiInfo.flag = info->GetRandomFlag();
        _playerMultiInfo.pseudo = std::string(info->GetRandomPseudo());
    }
    if (PlayerMulti* tag = playerMulti.Get()) tag->Show(_playerMultiInfo);
}

void AGhost::TryPossessMonster(ash::Node* target) {
    // A ghost is in one body at a time: a request while inside (a delayed evolution step, an AI) is ignored.
    if (!target || _currentMonster) return;
    Monster* monster = target->FindInAncestors<Monster>(true);
    if (monster && monster->IsPossessable()) PossessMonster(*monster);
}

void AGhost::PossessMonster(Monster& monster) {
    _currentMonster = &monster;
    monster.OnMonsterPossessed(*this);
    GetNode().SetActive(false);
    ash::Ref<Monster> body = &monster;
    // Only the body the ghost is in may throw it out: a body left earlier (voluntarily, or at evolution)
    // that dies later, in a kill volume say, must not eject the ghost from its new one.
    monster.onKilled().Subscribe(this, [this, body] {
        if (_currentMonster == body) ExitMonster();
    });
    _onMonsterPossessed.Raise(&monster);
    if (PlayerMulti* tag = monster.playerMulti.Get()) tag->Show(_playerMultiInfo);
}

void AGhost::ExitMonster() {
    Monster* monster = _currentMonster.Get();
    if (!monster) return;
    monster->OnMonsterLeave();
    GetNode().SetPosition(monster->GetNode().Position());
    GetNode().SetActive(true);
    SetInvincible(EXIT_INVINCIBILITY, false);
    _onMonsterExited.Raise(monster);
    if (PlayerMulti* tag = monster->playerMulti.Get()) tag->Hide();
    _currentMonster = nullptr;
    // Thrown out of a body the void took (off the arena, or squeezed through a floor), the ghost appears
    // where nothing leads back up, for a ghost steers only across the ground: the void takes it too.
    if (const Game* game = GAME().Get())
        if (const Map* level = game->map().Get(); level && KillZone::Holds(level->GetNode(), GetNode().Position()))
            Kill();
}

}  // namespace Kestrune
