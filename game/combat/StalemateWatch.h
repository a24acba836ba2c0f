#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Ends a level nobody can fight on. The player's ghost cannot strike; once it has no body, no monster is
/// left for it to take (monsters still waiting to be dropped in count as takeable), and no rival holds a
/// body or boss stands that could strike it, nothing can change any more: a rival ghost waits in the open
/// for a monster that never comes, and the level would run for ever. After `GRACE_SECONDS` of that the
/// player's ghost fades and the level is lost, so the player can try again.
class StalemateWatch : public VXBehaviour {
    ASH_COMPONENT(StalemateWatch)
public:
    static constexpr float GRACE_SECONDS = 3.f;

    /// Whether the level of the current game is in that state now.
    static bool IsStalemate(const ash::Node& level);

protected:
    void OnUpdate() override;

private:
    float _stalled = 0.f;
};

}  // namespace Kestrune
