#pragma once

namespace Kestrune {

/// One behaviour of a state machine. States are plain objects owned by whoever builds the machine.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Tick() = 0;
};

}  // namespace Kestrune
