/*
 * Keeps tweens in pooled slots and plays them by mapping elapsed time to a value written to a
 * node, colour, float or setter. Step walks the top-level list and hands each running slot to
 * StepTopLevel; Goto then picks the loop and the position in it, and a sequence drives its
 * children through Advance. User callbacks run in the middle of this and may kill the tween being
 * played, so the root's index and generation travel down each call, and Result::Killed unwinds
 * back out. Killed slots are only marked, because the lists may be in use; Compact frees them when
 * the outermost step ends.
 */
#include "engine/tween/detail/TweenCore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ash::detail {
namespace {

// Rotations share the vec4 from/to fields with the other kinds, stored as x, y, z, w. The quat
// constructor takes w first, hence the different order in toQuat.
glm::vec4 toVec(glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); }
glm::quat toQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

/// Punch shape: 2 * vibrato half-swings of falling height; the return swings are scaled by elasticity.
/// 0 at both ends, so a punch always ends on its start value.
float punchShape(float t, float vibrato, float elasticity) {
    // With vibrato 2 there are 4 half-swings; t = 0.375 gives u = 1.5, k = 1, amplitude 0.75 and a
    // sine of 1, so the result is -0.75 * elasticity.
    if (t <= 0.f || t >= 1.f) return 0.f;
    const float halfSwings = 2.f * vibrato;
    const float u = t * halfSwings;
    const float k = std::floor(u);
    const float amplitude = 1.f - k / halfSwings;
    const float sign = (int(k) & 1) ? -elasticity : 1.f;
    return sign * amplitude * std::sin(std::numbers::pi_v<float> * (u - k));
}

// Relies on the enum order: a kind declared at or before PunchRotation has its target cast to
// Node.
bool isNodeKind(TweenKind k) { return k <= TweenKind::PunchRotation; }

}  // namespace

// Slots come in whole blocks, so the capacity is `reserve` rounded up to a multiple of kBlockSize.
TweenCore::TweenCore(size_t reserve) {
    while (_blocks.size() * kBlockSize < reserve) Grow();
    _active.reserve(reserve);
    _pending.reserve(64);
}

void TweenCore::Grow() {
    _blocks.push_back(std::make_unique<Block>());
    // Room for one entry per slot, so returning slots to the free list need not allocate.
    _free.reserve(_blocks.size() * kBlockSize);
}

// Reuses the most recently freed slot first and touches a new one only when none is free. During a
// step the new index goes to _pending, which leaves the list being walked unchanged.
uint32_t TweenCore::Create(TweenKind kind, float duration) {
    uint32_t i;
    if (!_free.empty()) {
        i = _free.back();
        _free.pop_back();
    } else {
        if (_count == _blocks.size() * kBlockSize) Grow();
        i = _count++;
    }
    Slot& s = At(i);
    // The generation must outlive the reset below, or an old TweenId could match the new tween in
    // this slot.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.kind = kind;
    // Negative, infinite and NaN durations all become 0, so later divisions by the duration only
    // have to exclude zero.
    s.duration = std::isfinite(duration) ? std::max(duration, 0.f) : 0.f;
    s.ease = defaultEase;
    s.flags = kUseBody;
    (_stepping ? _pending : _active).push_back(i);
    return i;
}

Slot* TweenCore::Find(TweenId id) {
    // Ids count slots from 1: id 5 is index 4, and 0 names nothing. A slot index beyond those
    // handed out is refused before it is used to address a block.
    if (id.slot == 0 || id.slot > _count) return nullptr;
    Slot& s = At(id.slot - 1);
    return s.generation == id.generation && !(s.flags & kDead) ? &s : nullptr;
}

const Slot* TweenCore::Find(TweenId id) const { return const_cast<TweenCore*>(this)->Find(id); }

size_t TweenCore::ActiveCount() const {
    size_t n = 0;
    // Tweens created during the current step wait in _pending, yet already count as running.
    for (auto* list : {&_active, &_pending})
        for (uint32_t i : *list)
            if (!(At(i).flags & (kDead | kNested))) ++n;
    return n;
}

void TweenCore::Release(uint32_t i) {
    Slot& s = At(i);
    // Handles die at kill time; this bump also retires slots that died inside a sequence.
    if (!(s.flags & kDead) && ++s.generation == 0) s.generation = 1;
    // A free slot stays flagged dead, so Find refuses it until Create resets the flags.
    s.flags = kDead;
    // Create resets only the hot slot, so callbacks and their captures have to be dropped here;
    // otherwise they would live on in the pool and reach the next user of the slot.
    ColdSlot& c = Cold(i);
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onLoop.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    c.setter.Reset();
    c.getter.Reset();
    c.curve.Reset();
    _free.push_back(i);
}

void TweenCore::ReleaseTree(uint32_t i) {
    // Children are reached through their sequence. The sibling link is read before the child goes
    // on the free list.
    for (uint32_t c = At(i).first; c != kNone;) {
        const uint32_t next = At(c).next;
        ReleaseTree(c);
        c = next;
    }
    Release(i);
}

// Closes the gaps in place and then appends the pending tweens, which keeps creation order. It
// moves entries of _active, so it must not run while Step is indexing that list.
void TweenCore::Compact() {
    size_t write = 0;
    for (uint32_t i : _active) {
        const uint16_t flags = At(i).flags;
        if (flags & kNested) continue;  // its sequence owns it now
        if (flags & kDead) {
            ReleaseTree(i);
            continue;
        }
        _active[write++] = i;
    }
    _active.resize(write);
    for (uint32_t i : _pending) {
        const uint16_t flags = At(i).flags;
        if (flags & kNested) continue;
        if (flags & kDead) {
            ReleaseTree(i);
            continue;
        }
        _active.push_back(i);
    }
    _pending.clear();
}

bool TweenCore::TargetAlive(const Slot& s) const {
    // A null handle means there is nothing to watch and counts as alive; a plain value tween
    // without a link therefore never ends this way.
    if (!s.owner.IsNull() && !Object::Resolve(s.owner)) return false;
    if (!s.link.IsNull() && !Object::Resolve(s.link)) return false;
    return true;
}

void TweenCore::MarkDead(uint32_t i) {
    Slot& s = At(i);
    // The slot is not freed yet: its onKill callback is still to run, and the list still holds its
    // index.
    s.flags |= kDead;
    // The new generation invalidates ids at once. On wrap-around 0 is skipped, as that is what a
    // default TweenId holds.
    if (++s.generation == 0) s.generation = 1;
}

bool TweenCore::Fire(uint32_t i, CallbackBit bit, uint32_t root, uint32_t rootGen) {
    // The result says whether the root tween survived, and callers must unwind on false. It is
    // checked even with no callback set, so a kill made inside a setter is noticed at the next
    // Fire.
    const Slot& s = At(i);
    if (s.callbacks & bit) {
        ColdSlot& c = Cold(i);
        switch (bit) {
            case kOnStart: c.onStart(); break;
            case kOnUpdate: c.onUpdate(); break;
            case kOnLoop: c.onLoop(); break;
            case kOnComplete: c.onComplete(); break;
            case kOnKill: c.onKill(); break;
        }
    }
    return Alive(root, rootGen);
}

// Stepping ----------------------------------------------------------------------------------------------------

void TweenCore::Step(bool fixedPhase, float gameDelta, float unscaledDelta) {
    // While this is nonzero, Create queues into _pending. It is a counter, so a nested step leaves
    // compaction to the outermost one.
    ++_stepping;
    const size_t n = _active.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = _active[k];
        Slot& s = At(i);
        // An entry can be killed or added to a sequence by a callback earlier in this same step
        // and still be in the list.
        if (s.flags & (kDead | kNested)) continue;
        if ((s.clock == TweenClock::Fixed) != fixedPhase) continue;
        // Tested before the pause flag, so a paused tween whose target died is removed too.
        if (!TargetAlive(s)) {
            Kill(i, false);
            continue;
        }
        if (s.flags & kPaused) continue;
        // Fixed tweens also take gameDelta, so the fixed phase has to pass the physics step there.
        StepTopLevel(i, s.clock == TweenClock::Unscaled ? unscaledDelta : gameDelta);
    }
    --_stepping;
    if (_stepping == 0) Compact();
}

void TweenCore::StepTopLevel(uint32_t i, float dt) {
    Slot& s = At(i);
    const uint32_t gen = s.generation;
    // From here on AddChild refuses this slot, both as a child and as a sequence to extend.
    s.flags |= kStepped;
    s.elapsed += double(dt);
    const bool endless = s.loops < 0;
    const double span = endless ? 0.0 : double(Span(s));
    // The last step is clamped to the span: with delay 0.5, duration 1 and 2 loops the span is
    // 2.5, and an elapsed time of 2.6 plays exactly 2.5. Endless tweens never become final here.
    const bool final = !endless && s.elapsed >= span;
    const Result r = Goto(i, final ? span : s.elapsed, final, i, gen);
    // Whoever killed it has already marked it dead and run onKill.
    if (r == Result::Killed) return;
    if (r == Result::TargetGone) {
        Kill(i, false);
        return;
    }
    if (!final) return;
    // The tween is still alive during onComplete, so its id works there. If the callback kills it,
    // that Kill runs onKill and this path stops, which avoids a second call.
    if (!Fire(i, kOnComplete, i, gen)) return;
    MarkDead(i);
    if (At(i).callbacks & kOnKill) Cold(i).onKill();
}

void TweenCore::Kill(uint32_t i, bool complete) {
    Slot& s = At(i);
    if (s.flags & kDead) return;
    ASH_ASSERT(!(s.flags & kNested));
    const uint32_t gen = s.generation;
    // With the target gone there is nothing to complete, so the tween is removed with onKill
    // alone.
    if (complete && TargetAlive(s)) {
        s.flags |= kStepped;
        // Finite tweens jump to the end of their last loop, endless ones to the end of the current
        // loop. An endless tween of duration 1 at 2.3 ends on loop 2; at exactly 2.0 it ends on
        // loop 1, which has just finished.
        double x = s.elapsed;
        if (s.loops >= 0) x = Span(s);
        const Result r = Goto(i, std::max(x, double(s.delay)), true, i, gen);
        if (r == Result::Killed) return;
        // A target lost on the way skips onComplete but still falls through to the removal below.
        if (r == Result::Ok && !Fire(i, kOnComplete, i, gen)) return;
    }
    // Marked before onKill runs, so a Kill of the same tween from inside that callback returns at
    // once.
    MarkDead(i);
    if (s.callbacks & kOnKill) Cold(i).onKill();
}

float TweenCore::Span(const Slot& s) const {
    if (s.kind == TweenKind::Callback) return 0.f;
    const float loop = s.kind == TweenKind::Sequence ? s.seqDuration : s.duration;
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. Endless
    // loops count as one, so callers must handle them separately where the true length matters.
    return s.delay + loop * float(std::max(s.loops, 1));
}

// Playback ----------------------------------------------------------------------------------------------------

TweenCore::Result TweenCore::Goto(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen) {
    // Here x is time since the tween's own start, delay included. `final` asks for the exact end
    // state, whatever loop x falls on.
    switch (At(i).kind) {
        case TweenKind::Sequence: return GotoSequence(i, x, final, root, rootGen);
        case TweenKind::Callback: return Result::Ok;  // fired by the parent's Advance
        default: return GotoTween(i, x, final, root, rootGen);
    }
}

TweenCore::Result TweenCore::GotoTween(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen) {
    Slot& s = At(i);
    // Nothing is captured during the delay, so the start value is whatever the target holds when
    // the delay ends.
    if (!final && x < s.delay) return Result::Ok;
    // Step checks only top-level tweens; children of a sequence are checked here.
    if (!TargetAlive(s)) return Result::TargetGone;
    if (!(s.flags & kStarted)) {
        Capture(s, i);
        // Set before onStart so that playing this tween again cannot capture a second start value.
        s.flags |= kStarted;
        if (!Fire(i, kOnStart, root, rootGen)) return Result::Killed;
        // The onStart callback may have destroyed the target that Apply is about to write to.
        if (!TargetAlive(s)) return Result::TargetGone;
    }
    const double u = std::max(x - double(s.delay), 0.0);
    int loop = 0;
    double t = 1.0;
    if (s.duration > 0.f) {
        // With duration 2 and no delay, x = 5 gives loop 2 and t = 0.5.
        loop = int(std::floor(u / s.duration));
        t = u / s.duration - loop;
        if (final) {
            // The end of the last loop, or of the current one for an endless tween.
            if (s.loops >= 0) {
                loop = s.loops - 1;
                t = 1.0;
            } else if (t > 0.0) {
                t = 1.0;
            } else {
                // Exactly on a loop boundary the loop that just ended is the one to show, not the
                // start of the next.
                loop = std::max(loop - 1, 0);
                t = 1.0;
            }
        } else if (s.loops >= 0 && loop >= s.loops) {
            // Reached without `final` when a sequence moving backwards puts a child at its full
            // span; it holds the end of the last loop.
            loop = s.loops - 1;
            t = 1.0;
        }
    } else {
        // A zero duration lands on the end of the last loop at once, so Yoyo and Incremental
        // finish where a longer tween would.
        loop = std::max(s.loops, 1) - 1;
    }
    // Time is mirrored before easing, so a backward loop retraces the same curve: t = 0.25 in loop
    // 1 evaluates the ease at 0.75.
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1);
    const float p = float(backwards ? 1.0 - t : t);
    const float eased = (s.flags & kCustomEase) ? Cold(i).curve(p) : ease::Evaluate(s.ease, p);
    const float offset = s.loopType == LoopType::Incremental ? float(loop) : 0.f;
    Apply(s, i, eased, offset);
    // A long step can cross several boundaries: going from loop 0 to loop 2 fires onLoop twice.
    // Moving backwards gives a negative count and fires none.
    const int loopsEnded = loop - s.loopIndex;
    s.loopIndex = loop;
    if (!Fire(i, kOnUpdate, root, rootGen)) return Result::Killed;
    for (int k = 0; k < loopsEnded; ++k)
        if (!Fire(i, kOnLoop, root, rootGen)) return Result::Killed;
    return Result::Ok;
}

TweenCore::Result TweenCore::GotoSequence(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen) {
    Slot& s = At(i);
    if (!final && x < s.delay) return Result::Ok;
    if (!(s.flags & kStarted)) {
        s.flags |= kStarted;
        if (!Fire(i, kOnStart, root, rootGen)) return Result::Killed;
    }
    const double d = s.seqDuration;
    int loop = 0;
    double local = 0.0;
    // A sequence of length 0 keeps loop and position at 0, which still plays children starting at
    // 0.
    if (d > 0.0) {
        const double u = std::max(x - double(s.delay), 0.0);
        loop = int(std::floor(u / d));
        local = u - loop * d;
        if (final) {
            if (s.loops >= 0) {
                loop = s.loops - 1;
            } else if (local <= 0.0 && loop > 0) {
                // On an exact boundary an endless sequence finishes the loop just played instead
                // of entering a new one.
                --loop;
            }
            local = d;
        } else if (s.loops >= 0 && loop >= s.loops) {
            loop = s.loops - 1;
            local = d;
        }
    }
    // Seeking back across loops (a yoyo parent playing a looping child backwards) replays from the start.
    if (loop < s.seqLoop) {
        Rewind(i, root, rootGen);
        if (!Alive(root, rootGen)) return Result::Killed;
        s.seqLoop = 0;
        s.seqPos = 0.0;
    }
    // Each skipped loop is played to its end before the final position is set, so a long step
    // misses no child or callback.
    while (s.seqLoop < loop) {
        const bool forward = !(s.loopType == LoopType::Yoyo && (s.seqLoop & 1));
        if (Advance(i, forward ? d : 0.0, root, rootGen) == Result::Killed) return Result::Killed;
        if (!Fire(i, kOnLoop, root, rootGen)) return Result::Killed;
        ++s.seqLoop;
        // A Yoyo loop starts from where the last one stopped; the other types put the children
        // back to their start first.
        if (s.loopType != LoopType::Yoyo) {
            Rewind(i, root, rootGen);
            if (!Alive(root, rootGen)) return Result::Killed;
            s.seqPos = 0.0;
        }
    }
    // Odd Yoyo loops run from the end: with length 4 and local time 1 the playhead stands at 3.
    const double pos = (s.loopType == LoopType::Yoyo && (loop & 1)) ? d - local : local;
    if (Advance(i, pos, root, rootGen) == Result::Killed) return Result::Killed;
    if (!Fire(i, kOnUpdate, root, rootGen)) return Result::Killed;
    return Result::Ok;
}

TweenCore::Result TweenCore::Advance(uint32_t i, double target, uint32_t root, uint32_t rootGen) {
    Slot& s = At(i);
    // An equal position counts as forward, so a callback placed at time 0 fires on the first step.
    if (target >= s.seqPos) {
        for (uint32_t c = s.first; c != kNone; c = At(c).next) {
            Slot& cs = At(c);
            const double local = target - cs.start;
            if (local < 0.0) break;  // children are sorted by start: none later has begun either
            if (!(cs.flags & kPassed)) {
                // kPassed means the playhead has reached the child's start, kDone that the child
                // has finished. Moving back or rewinding clears them, which lets callbacks and
                // completions fire again.
                cs.flags |= kPassed;
                if (cs.kind == TweenKind::Callback) {
                    cs.flags |= kDone;
                    if (!Fire(c, kOnComplete, root, rootGen)) return Result::Killed;
                    continue;
                }
            }
            // A finished child is not applied again, so it cannot overwrite a later child on the
            // same target.
            if (cs.flags & kDone) continue;
            const double span = Span(cs);
            const bool end = local >= span;
            const Result r = Goto(c, end ? span : local, end, root, rootGen);
            if (r == Result::Killed) return Result::Killed;
            if (end) {
                cs.flags |= kDone;
                // A child whose target died stays silent; the rest of the sequence plays on.
                if (r == Result::Ok && !Fire(c, kOnComplete, root, rootGen)) return Result::Killed;
            }
        }
    } else {
        // Last to first, so where two children drive the same target the earlier one writes last
        // and its value stands.
        for (uint32_t c = s.last; c != kNone; c = At(c).prev) {
            Slot& cs = At(c);
            if (!(cs.flags & kPassed)) continue;
            const double local = target - cs.start;
            const double span = Span(cs);
            // Children that stay wholly behind the playhead keep their end state; re-applying it would
            // overwrite the children that are actually moving.
            if (local >= span && s.seqPos - cs.start >= span) continue;
            if (cs.kind != TweenKind::Callback && (cs.flags & kStarted)) {
                // Going backwards a child shows its start value before its own delay, not nothing.
                const double x = std::clamp(local, double(cs.delay), std::max(span, double(cs.delay)));
                if (Goto(c, x, false, root, rootGen) == Result::Killed) return Result::Killed;
            }
            // For a child starting at 2 with span 1, moving back to 2.5 clears only kDone; moving
            // back to 1 clears both flags.
            if (local < span) cs.flags &= ~kDone;
            if (local < 0.0) cs.flags &= ~kPassed;
        }
    }
    // Updated last, since the backward branch compares each child with the old position.
    s.seqPos = target;
    return Result::Ok;
}

void TweenCore::Rewind(uint32_t i, uint32_t root, uint32_t rootGen) {
    // Runs backwards so that the earliest child's start value is the last one written to a shared
    // target.
    for (uint32_t c = At(i).last; c != kNone; c = At(c).prev) {
        Slot& cs = At(c);
        if (cs.flags & kPassed) {
            if (cs.kind == TweenKind::Sequence) {
                Rewind(c, root, rootGen);
                cs.seqLoop = 0;
                cs.seqPos = 0.0;
            } else if (cs.kind != TweenKind::Callback && (cs.flags & kStarted)) {
                // Time equal to the delay passes the delay test and selects loop 0. Since kStarted
                // stays set, the captured start value is reused and onStart does not repeat.
                if (GotoTween(c, cs.delay, false, root, rootGen) == Result::Killed) return;
            }
        }
        // Cleared so that onLoop is counted from the first loop again on the next pass.
        cs.loopIndex = 0;
        cs.flags &= ~(kPassed | kDone);
    }
}

// Targets -----------------------------------------------------------------------------------------------------

void TweenCore::Capture(Slot& s, uint32_t i) {
    const bool relative = s.flags & kRelative;
    if (isNodeKind(s.kind)) {
        Node& node = *static_cast<Node*>(s.target);
        switch (s.kind) {
            case TweenKind::Position: s.from = glm::vec4(node.Position(), 0.f); break;
            case TweenKind::LocalPosition:
            case TweenKind::PunchPosition: s.from = glm::vec4(node.LocalPosition(), 0.f); break;
            case TweenKind::Rotation: s.from = toVec(node.Rotation()); break;
            case TweenKind::LocalRotation:
            case TweenKind::RotateBy:
            case TweenKind::PunchRotation: s.from = toVec(node.LocalRotation()); break;
            case TweenKind::Scale:
            case TweenKind::PunchScale: s.from = glm::vec4(node.LocalScale(), 0.f); break;
            default: break;
        }
        if (relative) {
            if (s.kind == TweenKind::Rotation || s.kind == TweenKind::LocalRotation) {
                // The relative turn is multiplied on the right, so it is applied in the frame of
                // the captured rotation.
                s.to = toVec(toQuat(s.from) * toQuat(s.to));
            } else if (s.kind == TweenKind::Position || s.kind == TweenKind::LocalPosition ||
                       s.kind == TweenKind::Scale) {
                // Punches and RotateBy are left out because their `to` already is an offset.
                s.to += s.from;
            }
        }
        if ((s.kind == TweenKind::Position || s.kind == TweenKind::LocalPosition || s.kind == TweenKind::Rotation) &&
            (s.flags & kUseBody) && bodyMover.findBody) {
            Object* body = bodyMover.findBody(node);
            // Kept as a handle, so if the body dies Apply finds nothing and writes the transform
            // instead.
            s.body = body ? body->GetHandle() : Handle{};
        }
        return;
    }
    switch (s.kind) {
        case TweenKind::Color: s.from = static_cast<IColorTarget*>(s.target)->GetColor(); break;
        case TweenKind::Fade: s.from.x = static_cast<IColorTarget*>(s.target)->GetColor().a; break;
        case TweenKind::Fill: s.from.x = static_cast<IFloatTarget*>(s.target)->GetValue(); break;
        case TweenKind::ColorAccess: s.from = Cold(i).getter(); break;
        case TweenKind::FadeAccess: s.from.x = Cold(i).getter().a; break;
        case TweenKind::FloatAccess: s.from.x = Cold(i).getter().x; break;
        default: break;  // values carry their own start
    }
    // A relative value from 5 with `to` 10 ends at 15.
    if (relative) s.to += s.from;
}

void TweenCore::Apply(Slot& s, uint32_t i, float eased, float loopOffset) {
    // loopOffset adds whole changes for Incremental loops: from 2 to 5, in loop 2 at eased 0.5,
    // gives 2 + 3 * 2.5 = 9.5.
    const glm::vec4 value = s.from + (s.to - s.from) * (loopOffset + eased);
    const auto masked = [&s](glm::vec3 current, glm::vec3 v) {
        if (s.axes & kAxisX) current.x = v.x;
        if (s.axes & kAxisY) current.y = v.y;
        if (s.axes & kAxisZ) current.z = v.z;
        return current;
    };
    Object* body = s.body.IsNull() ? nullptr : Object::Resolve(s.body);
    switch (s.kind) {
        case TweenKind::Position: {
            Node& node = *static_cast<Node*>(s.target);
            // The current position is read at each step, so axes outside the mask keep what others
            // wrote to them.
            const glm::vec3 p = masked(node.Position(), glm::vec3(value));
            if (body && bodyMover.movePosition) {
                bodyMover.movePosition(*body, p);
            } else {
                node.SetPosition(p);
            }
            break;
        }
        case TweenKind::LocalPosition: {
            Node& node = *static_cast<Node*>(s.target);
            const glm::vec3 p = masked(node.LocalPosition(), glm::vec3(value));
            if (body && bodyMover.movePosition) {
                // The mover takes world positions, so a local target goes through the parent
                // first; without a parent the two are the same.
                bodyMover.movePosition(*body, node.Parent() ? node.Parent()->TransformPoint(p) : p);
            } else {
                node.SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::Rotation: {
            Node& node = *static_cast<Node*>(s.target);
            const glm::quat q = glm::normalize(glm::slerp(toQuat(s.from), toQuat(s.to), eased));
            if (body && bodyMover.moveRotation) {
                bodyMover.moveRotation(*body, q);
            } else {
                node.SetRotation(q);
            }
            break;
        }
        case TweenKind::LocalRotation:
            static_cast<Node*>(s.target)->SetLocalRotation(
                glm::normalize(glm::slerp(toQuat(s.from), toQuat(s.to), eased)));
            break;
        case TweenKind::RotateBy:
            // The angles are scaled before they become a quaternion: 720 degrees at 0.25 is a half
            // turn, whereas a quaternion of the full 720 would be no rotation at all.
            static_cast<Node*>(s.target)->SetLocalRotation(
                glm::normalize(toQuat(s.from) * glm::quat(glm::radians(glm::vec3(s.to) * (loopOffset + eased)))));
            break;
        case TweenKind::Scale: static_cast<Node*>(s.target)->SetLocalScale(glm::vec3(value)); break;
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
        case TweenKind::PunchRotation: {
            Node& node = *static_cast<Node*>(s.target);
            // The shape is 0 at eased 0 and 1, so the captured start value is restored there.
            const glm::vec3 offset = glm::vec3(s.to) * punchShape(eased, s.punch.x, s.punch.y);
            if (s.kind == TweenKind::PunchPosition) {
                node.SetLocalPosition(glm::vec3(s.from) + offset);
            } else if (s.kind == TweenKind::PunchScale) {
                node.SetLocalScale(glm::vec3(s.from) + offset);
            } else {
                node.SetLocalRotation(glm::normalize(toQuat(s.from) * glm::quat(glm::radians(offset))));
            }
            break;
        }
        case TweenKind::Color: static_cast<IColorTarget*>(s.target)->SetColor(value); break;
        case TweenKind::Fade: {
            auto* target = static_cast<IColorTarget*>(s.target);
            // Read afresh at each step, so a colour tween running on the same target keeps its
            // other channels.
            glm::vec4 c = target->GetColor();
            c.a = value.x;
            target->SetColor(c);
            break;
        }
        case TweenKind::Fill: static_cast<IFloatTarget*>(s.target)->SetValue(value.x); break;
        case TweenKind::Value:
        case TweenKind::ColorAccess:
            if (Cold(i).setter) Cold(i).setter(value);
            break;
        case TweenKind::FadeAccess: {
            glm::vec4 c = Cold(i).getter();
            c.a = value.x;
            Cold(i).setter(c);
            break;
        }
        case TweenKind::FloatAccess: Cold(i).setter(glm::vec4(value.x, 0.f, 0.f, 0.f)); break;
        case TweenKind::Sequence:
        case TweenKind::Callback: break;
    }
}

// Sequences ---------------------------------------------------------------------------------------------------

void TweenCore::AddChild(uint32_t seq, uint32_t child, float start) {
    Slot& s = At(seq);
    Slot& c = At(child);
    ASH_ASSERT(seq != child && s.kind == TweenKind::Sequence);
    // Adding children after playback began would change the length and order that Advance relies
    // on.
    ASH_ASSERT(!(s.flags & kStepped));
    ASH_ASSERT(!(c.flags & (kNested | kStepped | kDead)));
    if (c.loops < 0) {
        ASH_LOG_ERROR("tween", "a tween with endless loops was added to a sequence; it plays one loop");
        c.loops = 1;
    }
    // This flag hands the child to the sequence: Step skips it and Compact drops it from the
    // top-level list.
    c.flags |= kNested;
    c.parent = seq;
    c.start = std::max(start, 0.f);
    // Keep children sorted by start; equal starts keep the order they were added in.
    uint32_t after = s.last;
    while (after != kNone && At(after).start > c.start) after = At(after).prev;
    // With starts 0, 1, 1 a new child at 1 goes last, because the search stops at the first start
    // that is not greater.
    c.prev = after;
    c.next = after == kNone ? s.first : At(after).next;
    if (c.next != kNone) {
        At(c.next).prev = child;
    } else {
        s.last = child;
    }
    if (after != kNone) {
        At(after).next = child;
    } else {
        s.first = child;
    }
    // Only a child that ends later extends the sequence: length 3 with a child at 1 of span 4
    // becomes 5, while one of span 1 leaves it at 3.
    s.seqDuration = std::max(s.seqDuration, c.start + Span(c));
    s.seqLastStart = c.start;
}

void TweenCore::AddInterval(uint32_t seq, float seconds) {
    Slot& s = At(seq);
    ASH_ASSERT(!(s.flags & kStepped));
    // Lengthens the sequence without a child, so a gap at the end is part of every loop. Negative
    // seconds add nothing.
    s.seqDuration += std::max(seconds, 0.f);
}

}  // namespace ash::detail
