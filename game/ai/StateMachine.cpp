/*
 * Polls conditions at each tick and makes at most one switch before ticking the state that is then
 * running. Edges are filed under the dynamic class of their source state, and entering a state
 * looks its list up once. States are held by address, so they must outlive their use here.
 */
#include "game/ai/StateMachine.h"

namespace Kestrune {

const std::vector<Transition> StateMachine::EMPTY_TRANSITIONS;

void StateMachine::AddTransition(IState& from, IState& to, std::function<bool()> condition) {
    // Node-based map: the running state's list stays where `_currentTransitions` points when others grow.
    _transitions[std::type_index(typeid(from))].emplace_back(&to, std::move(condition));
}

void StateMachine::AddAnyTransition(IState& state, std::function<bool()> condition) {
    _anyTransitions.emplace_back(&state, std::move(condition));
}

void StateMachine::SetState(IState& newState) {
    if (&newState == _currentState) return;
    if (_currentState) _currentState->Exit();
    _currentState = &newState;
    const auto found = _transitions.find(std::type_index(typeid(newState)));
    // A class with no edges yet gets the shared empty list, so its first edge must be added before
    // the state is entered to be seen.
    _currentTransitions = found != _transitions.end() ? &found->second : &EMPTY_TRANSITIONS;
    newState.Enter();
}

const Transition* StateMachine::GetTransition() const {
    for (const Transition& transition : _anyTransitions)
        if (transition.Holds()) return &transition;
    for (const Transition& transition : *_currentTransitions)
        if (transition.Holds()) return &transition;
    return nullptr;
}

void StateMachine::Tick() {
    if (const Transition* transition = GetTransition()) SetState(*transition->to());
    if (_currentState) _currentState->Tick();
}

}  // namespace Kestrune
