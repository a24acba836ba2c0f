#pragma once
#include "engine/core/Ref.h"
#include "game/ai/AiStates.h"
#include "game/ai/StateMachine.h"
#include "game/core/Game.h"
#include "game/base/VXBehaviour.h"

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

    ash::Ref<AGhost> _myGhost;
    std::unique_ptr<StateMachine> _stateMachine;
    std::unique_ptr<RoamingState> _roaming;
    std::unique_ptr<ChasingState> _chasing;
    float _waitTimer = 0.f;
    /// Game time at which the machine is built; negative when none is due. Kept as a time rather than a
    /// delayed call because a ghost that takes a monster early is inactive, and would lose the call.
    double _machineDueAt = -1.0;
};

}  // namespace Kestrune

#include "game/entities/AGhost.h"
#include "game/entities/Monster.h"
