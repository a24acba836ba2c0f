#include "engine/scene/detail/RoutineScheduler.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace ash {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries) e.routine.destroy();
}

void RoutineScheduler::Schedule(WaitState& wait, const Time& time) {
    wait.frame = time.FrameCount();
    switch (wait.kind) {
        case WaitKind::GameSeconds: wait.deadline = time.GameTime() + wait.seconds; break;
        case WaitKind::RealSeconds: wait.deadline = time.RealTime() + wait.seconds; break;
        default: break;
    }
    wait.scheduled = true;
}

bool RoutineScheduler::Ready(WaitState& wait, const Time& time) {
    if (time.FrameCount() <= wait.frame) return false;  // never in the frame the wait began
    // Frame deltas are floats: 0.02f five times is a hair under 0.1f. Ten microseconds of slack keep a
    // wait from slipping a whole frame for rounding.
    constexpr double kEpsilon = 1e-5;
    switch (wait.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return time.GameTime() + kEpsilon >= wait.deadline;
        case WaitKind::RealSeconds: return time.RealTime() + kEpsilon >= wait.deadline;
        case WaitKind::Until: return !wait.predicate || wait.predicate();
    }
    return true;
}

void RoutineScheduler::Add(Handle owner, Routine routine, std::string tag, const Time& time) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (h.done()) {
        h.destroy();
        return;
    }
    Schedule(h.promise().wait, time);
    _entries.push_back(Entry{owner, h, std::move(tag)});
}

void RoutineScheduler::Resume(const Time& time) {
    _running = true;
    // Routines added during this pass began their wait this frame, so they could not resume anyway.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead) continue;
        if (!Object::Resolve(_entries[i].owner)) {
            _entries[i].dead = true;
            continue;
        }
        Routine::Handle h = _entries[i].routine;
        if (!Ready(h.promise().wait, time)) continue;
        h.resume();  // may add entries: do not hold references into _entries across this call
        if (h.done()) {
            _entries[i].dead = true;
        } else if (!_entries[i].dead) {
            Schedule(h.promise().wait, time);
        }
    }
    _running = false;
    Compact();
}

void RoutineScheduler::Stop(Handle owner, std::string_view tag) {
    for (auto& e : _entries)
        if (e.owner == owner && (tag.empty() || e.tag == tag)) e.dead = true;
    if (!_running) Compact();
}

bool RoutineScheduler::Has(Handle owner, std::string_view tag) const {
    for (auto& e : _entries)
        if (!e.dead && e.owner == owner && (tag.empty() || e.tag == tag)) return true;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries) n += e.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](Entry& e) {
        if (!e.dead) return false;
        e.routine.destroy();
        return true;
    });
}

}  // namespace ash
