#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Game.h"

namespace Kestrune {

/// Shows the rank panel on the home screen the player comes back to after a won level (its offer of rank
/// experience for a video belongs to the moment after a win), and puts it away when the next level starts.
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

protected:
    void OnCreate() override;

private:
    void OnStateChanged(Game::States state);
    void Show(bool shown);

    Game::States _last = Game::States::None;
};

}  // namespace Kestrune
