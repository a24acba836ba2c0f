/*
 * Switches a menu's node on and off around its hooks, with the node's active flag as the only
 * state.
 */
#include "game/core/AMenu.h"

#include "engine/scene/Node.h"

namespace Kestrune {

void AMenu::Display() {
    GetNode().SetActive(true);
    OnDisplay();
}

bool AMenu::IsDisplayed() const { return GetNode().ActiveSelf(); }

void AMenu::Hide() {
    OnHide();
    GetNode().SetActive(false);
    OnHidden();
}

}  // namespace Kestrune
