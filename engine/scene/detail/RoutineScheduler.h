#pragma once
// Resumes the scene's waiting routines once per frame. A routine is only ever destroyed while suspended:
// stopping one (even from inside itself) marks it dead, and dead frames are freed after the pass.
#include "engine/core/Handle.h"
#include "engine/scene/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Time;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    void Add(Handle owner, Routine routine, std::string tag, const Time& time);
    void Resume(const Time& time);
    /// Stops the owner's routines with this tag, or all of them when the tag is empty.
    void Stop(Handle owner, std::string_view tag = {});
    bool Has(Handle owner, std::string_view tag) const;
    size_t Count() const;

private:
    struct Entry {
        Handle owner;
        Routine::Handle routine;
        std::string tag;
        bool dead = false;
    };
    static void Schedule(WaitState& wait, const Time& time);
    static bool Ready(WaitState& wait, const Time& time);
    void Compact();

    std::vector<Entry> _entries;
    bool _running = false;
};

}  // namespace ash
