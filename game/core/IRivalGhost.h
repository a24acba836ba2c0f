#pragma once
#include "engine/core/Event.h"

namespace Kestrune {

/// Implemented by the rival ghosts, so a level can count the rivals left below it and hear their deaths
/// without knowing the ghost types.
class IRivalGhost {
public:
    virtual ~IRivalGhost() = default;

    /// Raised by every rival that dies, with that rival; shared by all rivals of every level.
    static inline ash::Event<IRivalGhost*> onRivalKilled;
};

}  // namespace Kestrune
