#pragma once
#include "game/ai/IState.h"
#include "game/ai/Transition.h"

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Kestrune {

/// Runs one state at a time and switches on plain conditions. Outgoing transitions belong to a state's
/// class, so two states of the same class share them; transitions from any state are tested first, in the
/// order they were added, so an any-transition to the running state holds the machine there.
class StateMachine {
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    IState* currentState() const { return _currentState; }

    void AddTransition(IState& from, IState& to, std::function<bool()> condition);
    void AddAnyTransition(IState& state, std::function<bool()> condition);
    /// Exits the running state and enters `newState`; nothing when it is already running.
    void SetState(IState& newState);
    /// Takes the first transition whose condition holds, then ticks the (possibly new) state.
    void Tick();
    /// The transition the next tick would take, or nullptr. Conditions are evaluated lazily, in order.
    const Transition* GetTransition() const;

private:
    static const std::vector<Transition> EMPTY_TRANSITIONS;

    IState* _currentState = nullptr;
    std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
    const std::vector<Transition>* _currentTransitions = &EMPTY_TRANSITIONS;
    std::vector<Transition> _anyTransitions;
};

}  // namespace Kestrune
