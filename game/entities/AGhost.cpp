#include "game/entities/AGhost.h"

#include "engine/scene/Node.h"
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
}

}  // namespace Kestrune
