#pragma once
#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "game/core/IRivalGhost.h"
#include "game/entities/AGhost.h"

namespace Kestrune {

/// A rival ghost, steered by the ghost AI. Its monsters are weaker (three quarters of their hit points, a third of their
/// melee damage) and wear the rivals' outline colours; its death is announced to every level through `onEnemyKilled`.
class EnemyGhost : public AGhost, public IRivalGhost {
    ASH_COMPONENT(EnemyGhost)

    static constexpr float HPS_FACTOR = 0.75f;
    /// A rival's monster's melee strikes deal a third of their damage.
    static constexpr float MELEE_DIVISOR = 3.f;
    static constexpr float EXPLOSION_SIZE = 10.f;
    static constexpr float SHAKE_INTENSITY = 3.5f;
    static constexpr float SHAKE_TIME = 0.25f;

    /// Raised by every rival that dies, with that rival; shared by all rivals of the session that `from` (any
    /// live game component) belongs to.
    static ash::Event<AGhost*>& onEnemyKilled(const VXBehaviour& from) {
        GameContext* context = from.Context();
        ASH_ASSERT(context != nullptr);
        return context->Shared<EnemyKilled>().event;
    }

    void PossessMonster(Monster& monster) override;
    void Kill() override;

private:
    struct EnemyKilled {
        ash::Event<AGhost*> event;
    };
};

}  // namespace Kestrune
