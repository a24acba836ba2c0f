#pragma once
#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Implemented by the rival ghosts, so a level can count the rivals left below it and hear their deaths
/// without knowing the ghost types.
class IRivalGhost {
public:
    virtual ~IRivalGhost() = default;

    /// Raised by every rival that dies, with that rival; shared by all rivals of every level of the session
    /// that `from` (any live game component) belongs to.
    static ash::Event<IRivalGhost*>& onRivalKilled(const VXBehaviour& from) {
        GameContext* context = from.Context();
        ASH_ASSERT(context != nullptr);
        return context->Shared<RivalKilled>().event;
    }

private:
    struct RivalKilled {
        ash::Event<IRivalGhost*> event;
    };
};

}  // namespace Kestrune
