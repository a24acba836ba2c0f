/*
 * Listens to the game's state changes and remembers the previous one, so that the panel appears
 * only on a direct step from Win to Home.
 */
#include "game/progression/RankPanelHost.h"

namespace Kestrune {

void RankPanelHost::OnCreate() {
    VXBehaviour::OnCreate();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &RankPanelHost::OnStateChanged);
}

void RankPanelHost::OnStateChanged(Game::States state) {
    if (state == Game::States::Home) Show(_last == Game::States::Win);
    else Show(false);
    _last = state;
}

void RankPanelHost::Show(bool shown) {
    // The holder is switched on but not off again here; hiding touches the panel alone.
    if (shown)
        if (ash::Node* h = holder.Get()) h->SetActive(true);
    if (ash::Node* p = panel.Get()) p->SetActive(shown);
}

bool RankPanelHost::IsShown() const {
    const ash::Node* p = panel.Get();
    return p && p->ActiveInHierarchy();
}

}  // namespace Kestrune
