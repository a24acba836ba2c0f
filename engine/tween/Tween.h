#pragma once
// Handles to running tweens and sequences, with a fluent interface:
//   tweens.Move(node, target, 0.5f).SetEase(Ease::InOutSine).SetDelay(0.1f).OnComplete([&] { ... });
// A handle is a weak reference: once its tween has finished or was killed, setters do nothing and queries
// return defaults. Configure a tween in the frame it is created; start values are read from the target when
// the tween starts (after its delay).
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTypes.h"

namespace ash {

class TweenSystem;

/// What tweens and sequences share: timing, loops, clock, lifetime links and callbacks.
template <class Derived>
class TweenControls {
public:
    /// True while the tween runs (also while waiting for its delay or paused).
    bool IsActive() const;
    TweenId Id() const { return _id; }

    /// Seconds to wait before the first loop starts (on the tween's clock). Only once, not per loop.
    Derived& SetDelay(float seconds);
    /// Number of loops; -1 loops until killed. 0 or below -1 are taken as 1.
    Derived& SetLoops(int loops, LoopType type = LoopType::Restart);
    Derived& SetClock(TweenClock clock);
    /// Shorthand for SetClock(Unscaled) / SetClock(Game).
    Derived& SetUnscaled(bool unscaled = true);
    /// The tween also dies (without completing) when `object` dies; the target's death always kills it.
    Derived& BindLifetime(const Object& object);

    /// Called once, when the delay is over and start values have been read.
    Derived& OnStart(TweenCallback fn);
    /// Called after every step that applied a value.
    Derived& OnUpdate(TweenCallback fn);
    /// Called each time a loop ends and the next begins.
    Derived& OnLoop(TweenCallback fn);
    /// Called once when the tween reaches its end, or is killed with complete = true.
    Derived& OnComplete(TweenCallback fn);
    /// Called once when the tween is removed for any reason (after OnComplete when it completed).
    Derived& OnKill(TweenCallback fn);

    /// Stops the tween. With complete, the target first jumps to its end value (the end of the current loop
    /// for an endless tween) and OnComplete runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsPaused() const;
    /// Seconds played so far, delay included.
    float Elapsed() const;
    /// Delay plus all loops, in seconds; negative for an endless tween.
    float TotalDuration() const;

protected:
    TweenControls() = default;
    TweenControls(TweenSystem* system, TweenId id) : _system(system), _id(id) {}
    Derived& Self() { return static_cast<Derived&>(*this); }

    TweenSystem* _system = nullptr;
    TweenId _id;
};

/// One tween of one value.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;

    /// The curve applied to normalised time (default: the system's default ease; punches default to Linear).
    Tween& SetEase(Ease ease);
    /// An authored curve instead of a named one.
    Tween& SetEase(EaseCurve curve);
    /// The target becomes start + target (for rotations: start rotated by target). Before the first step.
    Tween& SetRelative(bool relative = true);
    /// Position and rotation tweens go through the node's physics body when there is one (default true).
    Tween& SetUseBody(bool useBody);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, TweenId id) : TweenControls(system, id) {}
};

extern template class TweenControls<Tween>;

}  // namespace ash
