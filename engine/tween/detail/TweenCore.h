#pragma once
// Private to ash_tween: the pooled tween slots and the playback rules behind TweenSystem.
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace ash::detail {

enum class TweenKind : uint8_t {
    Position, LocalPosition, Rotation, LocalRotation, RotateBy, Scale,
    PunchPosition, PunchScale, PunchRotation,
    Color, Fade, Fill, Value,
    ColorAccess, FadeAccess, FloatAccess,  // through getter/setter callables
    Sequence, Callback,
};

enum SlotFlag : uint16_t {
    kDead = 1 << 0,        // killed or finished; the slot is freed at the next compaction
    kNested = 1 << 1,      // belongs to a sequence, which steps it
    kStarted = 1 << 2,     // start values read, OnStart called
    kPassed = 1 << 3,      // nested: the parent's playhead is at or past this child's start
    kDone = 1 << 4,        // nested: reached its end in the parent's current pass
    kPaused = 1 << 5,
    kRelative = 1 << 6,
    kUseBody = 1 << 7,
    kCustomEase = 1 << 8,
    kStepped = 1 << 9,     // has been stepped at least once (too late to nest or reconfigure)
};

enum CallbackBit : uint8_t {
    kOnStart = 1 << 0, kOnUpdate = 1 << 1, kOnLoop = 1 << 2, kOnComplete = 1 << 3, kOnKill = 1 << 4,
};

inline constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

/// What the step loop touches every frame.
struct Slot {
    uint32_t generation = 1;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Game;
    uint16_t flags = 0;
    uint8_t callbacks = 0;
    uint8_t axes = kAxisAll;
    int32_t loops = 1;
    int32_t loopIndex = 0;     // the loop the last applied value belongs to
    float duration = 0.f;
    float delay = 0.f;
    double elapsed = 0.0;      // top level: seconds since creation on its clock
    glm::vec4 from{0.f};
    glm::vec4 to{0.f};
    glm::vec2 punch{10.f, 1.f};  // vibrato, elasticity
    void* target = nullptr;      // Node*, IColorTarget* or IFloatTarget*, by kind; also the key of Kill
    Handle owner;                // the object whose death ends the tween (the node, or the target's owner)
    Handle link;
    Handle body;
    // Sequences: children form a list sorted by start time.
    uint32_t parent = kNone, first = kNone, last = kNone, next = kNone, prev = kNone;
    float start = 0.f;           // nested: start time inside the parent
    float seqDuration = 0.f;     // sequence: one loop
    float seqLastStart = 0.f;    // sequence: where Join places
    double seqPos = 0.0;         // sequence: playhead inside the current loop
    int32_t seqLoop = 0;
};

/// Touched only when the matching callback bit is set.
struct ColdSlot {
    TweenCallback onStart, onUpdate, onLoop, onComplete, onKill;
    InlineFunction<void(const glm::vec4&)> setter;
    InlineFunction<glm::vec4()> getter;
    EaseCurve curve;
};

class TweenCore {
public:
    explicit TweenCore(size_t reserve);

    // Slots ---------------------------------------------------------------------------------------------------
    uint32_t Create(TweenKind kind, float duration);
    Slot& At(uint32_t i) { return _blocks[i >> kBlockShift]->slots[i & kBlockMask]; }
    const Slot& At(uint32_t i) const { return _blocks[i >> kBlockShift]->slots[i & kBlockMask]; }
    ColdSlot& Cold(uint32_t i) { return _blocks[i >> kBlockShift]->cold[i & kBlockMask]; }
    /// The live slot an id names, or nullptr.
    Slot* Find(TweenId id);
    const Slot* Find(TweenId id) const;
    uint32_t IndexOf(TweenId id) const { return id.slot - 1; }
    TweenId IdOf(uint32_t i) const { return TweenId{i + 1, At(i).generation}; }
    size_t Capacity() const { return _count; }
    size_t ActiveCount() const;

    // Playback ------------------------------------------------------------------------------------------------
    /// Steps the tweens of one phase: Fixed ones when `fixedPhase`, the others otherwise.
    void Step(bool fixedPhase, float gameDelta, float unscaledDelta);
    void Kill(uint32_t i, bool complete);
    /// Kills every top-level tween for which pred(slot) holds; returns the count.
    template <class Pred>
    int KillWhere(Pred pred, bool complete) {
        int killed = 0;
        for (auto* list : {&_active, &_pending}) {
            const size_t n = list->size();
            for (size_t k = 0; k < n; ++k) {
                const uint32_t i = (*list)[k];
                const Slot& s = At(i);
                if ((s.flags & (kDead | kNested)) || !pred(s)) continue;
                Kill(i, complete);
                ++killed;
            }
        }
        return killed;
    }
    template <class Pred>
    bool AnyWhere(Pred pred) const {
        for (auto* list : {&_active, &_pending})
            for (uint32_t i : *list) {
                const Slot& s = At(i);
                if (!(s.flags & (kDead | kNested)) && pred(s)) return true;
            }
        return false;
    }

    // Sequences -----------------------------------------------------------------------------------------------
    void AddChild(uint32_t sequence, uint32_t child, float start);
    void AddInterval(uint32_t sequence, float seconds);
    /// Span of one element inside a parent: delay plus all loops (a sequence's loop is its duration).
    float Span(const Slot& s) const;

    BodyMover bodyMover;
    Ease defaultEase = Ease::OutQuad;

private:
    enum class Result { Ok, Killed, TargetGone };
    static constexpr uint32_t kBlockShift = 10;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    static constexpr uint32_t kBlockMask = kBlockSize - 1;
    struct Block {
        Slot slots[kBlockSize];
        ColdSlot cold[kBlockSize];
    };

    void Grow();
    void Release(uint32_t i);
    void ReleaseTree(uint32_t i);
    void Compact();
    bool TargetAlive(const Slot& s) const;
    bool Alive(uint32_t i, uint32_t generation) const {
        const Slot& s = At(i);
        return s.generation == generation && !(s.flags & kDead);
    }
    /// Runs a callback of slot i; false when it killed the top-level tween `root` (generation rootGen).
    bool Fire(uint32_t i, CallbackBit bit, uint32_t root, uint32_t rootGen);
    void MarkDead(uint32_t i);
    void StepTopLevel(uint32_t i, float dt);

    /// Moves slot i to local time x (seconds since its own start, delay included); `final` puts it on its
    /// end state. `root` is the top-level tween being played, for kill checks inside callbacks.
    Result Goto(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen);
    Result GotoTween(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen);
    Result GotoSequence(uint32_t i, double x, bool final, uint32_t root, uint32_t rootGen);
    /// Moves a sequence's playhead inside its current loop, driving the children it crosses.
    Result Advance(uint32_t i, double target, uint32_t root, uint32_t rootGen);
    /// Puts every child that has played back on its start value, ready for the next loop.
    void Rewind(uint32_t i, uint32_t root, uint32_t rootGen);
    void Capture(Slot& s, uint32_t i);
    void Apply(Slot& s, uint32_t i, float eased, float loopOffset);

    std::vector<std::unique_ptr<Block>> _blocks;
    uint32_t _count = 0;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;   // top-level tweens in creation order
    std::vector<uint32_t> _pending;  // made while stepping; join _active after the step
    int _stepping = 0;
};

}  // namespace ash::detail
