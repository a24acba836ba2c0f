#pragma once
#include "engine/core/Ref.h"
#include "game/ai/AiStates.h"
#include "game/ai/StateMachine.h"
#include "game/core/Game.h"
#include "game/base/VXBehaviour.h"
#include "game/entities/GhostHover.h"

#include <memory>

namespace Kestrune {

class AGhost;
class Monster;

/// The brain of a rival ghost while it is free: still for `START_DELAY` seconds after play starts, then it
/// floats to the nearest monster its detector reports and takes it once within `possessRange`, handing the
/// body to a monster AI. Thrown out of a dead body, it pauses `WAIT_TIME_DEFAULT` seconds and looks again.
class AIGhost : public VXBehaviour {
    ASH_COMPONENT(AIGhost)
public:
    static constexpr float WAIT_TIME_DEFAULT = 3.f;
    static constexpr float START_DELAY = 4.f;
    /// A free ghost floats this high over the ground below it, and sinks back to it at this speed.
    static constexpr float HOVER_HEIGHT = GhostHover::HEIGHT;
    static constexpr float SETTLE_SPEED = GhostHover::SETTLE_SPEED;
    /// How far above the ghost a slab's underside means it has ended up beneath the level, metres.
    static constexpr float CEILING_PROBE = 1.5f;
    /// Steering over a gap yet slower than this, m/s, for STRANDED_TIME seconds, the ghost is pressed against
    /// the arena from beyond it (a wall between it and its prey): it gives up and sinks.
    static constexpr float STRANDED_SPEED = 0.5f;
    static constexpr float STRANDED_TIME = 1.f;

    float possessRange = 1.6f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, possessRange);
    }

    AIGhost() = default;
    AIGhost(const AIGhost& other) : VXBehaviour(other), possessRange(other.possessRange) {}

    AGhost* myGhost() const { return _myGhost.Get(); }
    const StateMachine* stateMachine() const { return _stateMachine.get(); }
    float waitTimer() const { return _waitTimer; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OnGameStateChanged(Game::States state);
    void InitStateMachine();
    /// Thrown out of a body that stood on a deck or on another monster's back, a ghost would hang in the
    /// air where none can strike it, and a level whose last rival hangs there never ends: it sinks back to
    /// its hover height over whatever ground is below. Over a gap (nothing below) it keeps its height while
    /// it chases (ghosts cross gaps), but an idle ghost there, thrown out of a body that fell off the arena,
    /// sinks on into the void below, where the level's kill zone takes it; so does one beneath a floor, where
    /// a body that sank through it left it, and one beyond the arena's walls, steering into them.
    void Settle(bool chasing);

    ash::Ref<AGhost> _myGhost;
    std::unique_ptr<StateMachine> _stateMachine;
    std::unique_ptr<RoamingState> _roaming;
    std::unique_ptr<ChasingState> _chasing;
    float _waitTimer = 0.f;
    /// Game time at which the machine is built; negative when none is due. Kept as a time rather than a
    /// delayed call because a ghost that takes a monster early is inactive, and would lose the call.
    double _machineDueAt = -1.0;
    /// Found right under a slab: it sinks on until ground is below it again (or the kill zone takes it).
    bool _beneathLevel = false;
    /// Seconds it has steered over a gap without getting anywhere, and whether that made it give up (until
    /// ground is below it again).
    float _stuckOverGap = 0.f;
    bool _stranded = false;
    glm::vec3 _lastPosition{0.f};
};

}  // namespace Kestrune

#include "game/entities/AGhost.h"
#include "game/entities/Monster.h"
