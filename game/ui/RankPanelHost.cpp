/*
 * Watches game state changes for Win followed directly by Home and puts the rank panel on offer
 * then. While the offer stands, OnUpdate shows or hides the panel as the focused group changes.
 * Any other state change withdraws the offer.
 */
#include "game/ui/RankPanelHost.h"

#include "engine/scene/Scene.h"
#include "game/ui/FocusGroup.h"

namespace Kestrune {

void RankPanelHost::OnCreate() {
    VXBehaviour::OnCreate();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &RankPanelHost::OnStateChanged);
}

void RankPanelHost::OnStateChanged(Game::States state) {
    // Read before _last is overwritten on the next line.
    _offered = state == Game::States::Home && _last == Game::States::Win;
    _last = state;
    Show(_offered && HomeOnTop());
}

bool RankPanelHost::HomeOnTop() const {
    const FocusGroup* top = FocusGroup::Top(*GetScene());
    const Game* game = GAME().Get();
    const AMenu* home = game ? game->menuHome.Get() : nullptr;
    // With no focus group or no home menu, nothing is known to cover Home, so the panel may show.
    if (!top || !home) return true;
    const ash::Node& group = top->GetNode();
    return &group == &home->GetNode() || group.IsChildOf(home->GetNode());
}

void RankPanelHost::OnUpdate() {
    if (!_offered) return;
    const ash::Node* p = panel.Get();
    // Closed by the player (its own button): not offered again at this home screen.
    if (p && !p->ActiveSelf() && _shownNow) {
        _offered = false;
        _shownNow = false;
        return;
    }
    Show(HomeOnTop());
}

void RankPanelHost::Show(bool shown) {
    // The holder is only switched on here; hiding affects the panel alone.
    if (shown)
        if (ash::Node* h = holder.Get()) h->SetActive(true);
    if (ash::Node* p = panel.Get()) p->SetActive(shown);
    _shownNow = shown;
}

bool RankPanelHost::IsShown() const {
    const ash::Node* p = panel.Get();
    return p && p->ActiveInHierarchy();
}

}  // namespace Kestrune
