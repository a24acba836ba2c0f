#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace ash {

class Time;
class Random;

/// A scripted component: a component with waiting routines, delayed calls and calls of its registered
/// methods by name. Routines and pending calls belong to the component: they are dropped for good when it is
/// destroyed or its node is deactivated (they do not resume on reactivation); disabling the component alone
/// does not stop them.
class Behaviour : public Component {
public:
    const Time& GetTime() const;
    Random& GetRandom() const;

    /// Takes over a routine that has run up to its first wait. Ignored (and the routine dropped) when the
    /// component is not active, like any routine of an inactive object.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls `fn` once after `delay` seconds of game time, or of real time when `realTime`; a delay of 0 still
    /// waits for a later frame. No handle: it dies with the component.
    void RunAfter(float delay, std::function<void()> fn, bool realTime = false);

    /// Calls the method registered as `method` (Fields::Method in Reflect) after `delay` seconds, then every
    /// `repeatRate` seconds when it is above 0, until cancelled. An unknown name is logged and ignored.
    void CallLater(std::string_view method, float delay, float repeatRate = 0.f);
    /// Cancels pending calls of `method`, or all of them when empty.
    void CancelCalls(std::string_view method = {});
    bool IsCallPending(std::string_view method) const;
    /// Calls a registered method now; false (and a logged error) when there is none of that name.
    bool CallMethod(std::string_view method, const MethodArg& arg = {});
};

}  // namespace ash
