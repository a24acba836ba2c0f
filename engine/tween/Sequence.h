#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween (with its own delay, loops, clock and
// callbacks). Build it in the frame it is created; the tweens handed to it belong to it from then on (their
// own handles stop accepting Kill; kill the sequence instead). A child's own endless loops are clamped to one.
#include "engine/tween/Tween.h"

namespace ash {

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;

    /// Places `tween` after everything added so far.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    /// Places `tween` at the start time of the element appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    /// Places `tween` at `atSeconds` from the sequence's start; does not move the append point back.
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Insert(float atSeconds, const Sequence& sequence);
    /// Adds empty time at the end.
    Sequence& AppendInterval(float seconds);
    /// Calls `fn` when the playhead reaches the current end, going forwards (once per forward pass).
    Sequence& AppendCallback(TweenCallback fn);
    Sequence& InsertCallback(float atSeconds, TweenCallback fn);

    /// Length of one loop in seconds (without the delay).
    float Duration() const;

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, TweenId id) : TweenControls(system, id) {}
};

extern template class TweenControls<Sequence>;

}  // namespace ash
