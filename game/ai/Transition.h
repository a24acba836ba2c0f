#pragma once
#include <functional>

namespace Kestrune {

class IState;

/// An edge of a state machine: switch to `to` when `condition` holds.
class Transition {
public:
    Transition(IState* to, std::function<bool()> condition) : _to(to), _condition(std::move(condition)) {}

    IState* to() const { return _to; }
    bool Holds() const { return _condition && _condition(); }

private:
    IState* _to;
    std::function<bool()> _condition;
};

}  // namespace Kestrune
