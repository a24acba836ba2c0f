#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Desktop testing keys: V uses the primary ability and B the secondary ability of the monster the
/// player's ghost is in (the bound "Ability1" and "Ability2" actions as well: keys, mouse buttons, gamepad).
/// Nothing happens while the ghost is free.
class GameController : public VXBehaviour {
    ASH_COMPONENT(GameController)

    static constexpr const char* PRIMARY_ACTION = "Ability1";
    static constexpr const char* SECONDARY_ACTION = "Ability2";

protected:
    void OnUpdate() override;
};

}  // namespace Kestrune
