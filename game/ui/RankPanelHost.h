#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Game.h"

namespace Kestrune {

/// Offers the rank panel on the home screen the player comes back to after a won level (its offer of rank
/// experience for a video belongs to the moment after a win), and puts it away when the next level starts
/// or the player closes it. While another screen or offer is open over the home screen, the panel steps
/// aside and comes back when it closes.
class RankPanelHost : public VXBehaviour {
    ASH_COMPONENT(RankPanelHost)

    /// The panel and everything that holds it up to its canvas.
    ash::Ref<ash::Node> panel;
    ash::Ref<ash::Node> holder;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, panel);
        ASH_FIELD(f, holder);
    }

    bool IsShown() const;
    /// Whether the panel is on offer at this home screen (shown unless something covers the home menu).
    bool IsOffered() const { return _offered; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OnStateChanged(Game::States state);
    bool HomeOnTop() const;
    void Show(bool shown);

    Game::States _last = Game::States::None;
    bool _offered = false;
    /// Whether the panel was last put up by this host (so a panel found closed was closed by the player).
    bool _shownNow = false;
};

}  // namespace Kestrune
