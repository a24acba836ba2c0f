/*
 * Polls the two ability inputs each update and passes a press to the matching slot of the
 * possessed monster. The monster is looked up afresh every time, so a change of possession takes
 * effect at the next update.
 */
#include "game/combat/GameController.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/combat/AbilityHolder.h"
#include "game/core/Player.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"

namespace Kestrune {

void GameController::OnUpdate() {
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    Player* player = PLAYER().Get();
    PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
    Monster* monster = ghost ? ghost->currentMonster() : nullptr;
    if (!input || !monster) return;
    if (input->KeyPressed(ash::Key::V) || input->ActionPressed(PRIMARY_ACTION))
        if (AbilityHolder* slot = SlotOf(monster->primaryAbility)) slot->UseAbility();
    // Independent of the check above: both abilities can be requested in one update, the primary
    // first.
    if (input->KeyPressed(ash::Key::B) || input->ActionPressed(SECONDARY_ACTION))
        if (AbilityHolder* slot = SlotOf(monster->secondAbility)) slot->UseAbility();
}

}  // namespace Kestrune
