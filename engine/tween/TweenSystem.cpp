/*
 * Turns requests for animations into filled slots of one shared TweenCore and hands back small
 * handles that find those slots again by id. A factory creates a slot for a kind and a duration,
 * writes its target, owner and end value, and returns a Tween or Sequence made of the system
 * pointer and the id. Setters look the slot up on each call and edit it; callbacks, curves,
 * getters and setters sit in a separate Cold record with the same index. Time reaches the core
 * through Update and FixedStep. Kills and queries by target compare the addresses the factories
 * stored, and a sequence is itself a slot to which other slots are attached at start times.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>

namespace ash {

using detail::Slot;
using detail::TweenKind;

namespace {

// Spells out the x, y, z, w order in which rotation targets are stored in a slot; glm's own
// quaternion constructor takes w first, so code that unpacks the vector has to keep the two apart.
glm::vec4 quatToVec(glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// The interface need not derive from Object, so the dynamic_cast searches the whole object behind
// the reference for an Object base. When there is none, the assertion fires, and where assertions
// are compiled out the result is an empty handle. Such targets belong in the overloads that take a
// lifetime object.
Handle ownerOf(const IColorTarget& target) {
    auto* object = dynamic_cast<const Object*>(&target);
    ASH_ASSERT(object && "a colour target that is no Object needs an explicit lifetime object");
    return object ? object->GetHandle() : Handle{};
}
Handle ownerOf(const IFloatTarget& target) {
    auto* object = dynamic_cast<const Object*>(&target);
    ASH_ASSERT(object && "a float target that is no Object needs an explicit lifetime object");
    return object ? object->GetHandle() : Handle{};
}

}  // namespace

TweenSystem::TweenSystem(size_t reserve) : _core(std::make_unique<detail::TweenCore>(reserve)) {}
// Defaulted here, where TweenCore.h is included, because destroying the unique_ptr needs the
// complete TweenCore type.
TweenSystem::~TweenSystem() = default;

void TweenSystem::FixedStep(Scene& scene, float dt) {
    (void)scene;
    // Both deltas are the fixed step, so within this pass the scaled and the unscaled time advance
    // by the same amount. The leading flag is what tells this pass from the one in Update.
    _core->Step(true, dt, dt);
}

void TweenSystem::Update(Scene& scene) {
    const Time& time = scene.GetTime();
    _core->Step(false, time.Delta(), time.UnscaledDelta());
}

// Factories ---------------------------------------------------------------------------------------------------

namespace {

// The owner handle is stored beside the raw node pointer because the pointer alone cannot show
// that the node has died. `wrap` is passed in because Tween's constructor is private and open to
// TweenSystem, not to a free function like this one.
Tween nodeTween(detail::TweenCore& core, TweenSystem* system, Node& node, TweenKind kind, glm::vec4 to,
                float duration, Tween (*wrap)(TweenSystem*, TweenId)) {
    const uint32_t i = core.Create(kind, duration);
    Slot& s = core.At(i);
    s.target = &node;
    s.owner = node.GetHandle();
    s.to = to;
    return wrap(system, core.IdOf(i));
}

}  // namespace

// A lambda written inside a TweenSystem member has that class's access, so it may call Tween's
// private constructor. It captures nothing, which lets it convert to the plain function pointer
// nodeTween takes. Use it only inside TweenSystem members.
#define ASH_TWEEN_WRAP [](TweenSystem* sys, TweenId id) { return Tween(sys, id); }

Tween TweenSystem::Move(Node& node, glm::vec3 target, float duration) {
    return nodeTween(*_core, this, node, TweenKind::Position, glm::vec4(target, 0.f), duration, ASH_TWEEN_WRAP);
}
Tween TweenSystem::MoveLocal(Node& node, glm::vec3 target, float duration) {
    return nodeTween(*_core, this, node, TweenKind::LocalPosition, glm::vec4(target, 0.f), duration,
                     ASH_TWEEN_WRAP);
}
Tween TweenSystem::MoveAxes(Node& node, glm::vec3 target, uint8_t axes, float duration) {
    Tween t = Move(node, target, duration);
    // The slot was created one line earlier, so its id still resolves. Bits outside kAxisAll are
    // dropped before the mask is stored.
    _core->At(_core->IndexOf(t.Id())).axes = uint8_t(axes & kAxisAll);
    return t;
}
Tween TweenSystem::MoveLocalAxes(Node& node, glm::vec3 target, uint8_t axes, float duration) {
    Tween t = MoveLocal(node, target, duration);
    _core->At(_core->IndexOf(t.Id())).axes = uint8_t(axes & kAxisAll);
    return t;
}
Tween TweenSystem::Rotate(Node& node, glm::quat target, float duration) {
    return nodeTween(*_core, this, node, TweenKind::Rotation, quatToVec(glm::normalize(target)), duration,
                     ASH_TWEEN_WRAP);
}
Tween TweenSystem::RotateLocal(Node& node, glm::quat target, float duration) {
    return nodeTween(*_core, this, node, TweenKind::LocalRotation, quatToVec(glm::normalize(target)), duration,
                     ASH_TWEEN_WRAP);
}
// The angles are stored as degrees rather than as a quaternion, which cannot tell a full turn from
// none: 720 about one axis stays 720 here, where a quaternion would fold it back to the starting
// orientation.
Tween TweenSystem::RotateBy(Node& node, glm::vec3 eulerDegrees, float duration) {
    return nodeTween(*_core, this, node, TweenKind::RotateBy, glm::vec4(eulerDegrees, 0.f), duration,
                     ASH_TWEEN_WRAP);
}
Tween TweenSystem::Scale(Node& node, glm::vec3 target, float duration) {
    return nodeTween(*_core, this, node, TweenKind::Scale, glm::vec4(target, 0.f), duration, ASH_TWEEN_WRAP);
}

namespace {

Tween punch(detail::TweenCore& core, Tween t, int vibrato, float elasticity) {
    Slot& s = core.At(core.IndexOf(t.Id()));
    // Out-of-range settings are pulled in rather than refused: a vibrato of 0 or -3 becomes 1, and
    // an elasticity of 1.5 becomes 1. `to` already holds the punch amount, written by nodeTween.
    s.punch = glm::vec2(float(std::max(vibrato, 1)), std::clamp(elasticity, 0.f, 1.f));
    // The punch shape is the motion; easing on top of it only distorts the swings.
    s.ease = Ease::Linear;
    return t;
}

}  // namespace

Tween TweenSystem::PunchPosition(Node& node, glm::vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(*_core,
                 nodeTween(*_core, this, node, TweenKind::PunchPosition, glm::vec4(amount, 0.f), duration,
                           ASH_TWEEN_WRAP),
                 vibrato, elasticity);
}
Tween TweenSystem::PunchScale(Node& node, glm::vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(*_core,
                 nodeTween(*_core, this, node, TweenKind::PunchScale, glm::vec4(amount, 0.f), duration,
                           ASH_TWEEN_WRAP),
                 vibrato, elasticity);
}
Tween TweenSystem::PunchRotation(Node& node, glm::vec3 degrees, float duration, int vibrato, float elasticity) {
    return punch(*_core,
                 nodeTween(*_core, this, node, TweenKind::PunchRotation, glm::vec4(degrees, 0.f), duration,
                           ASH_TWEEN_WRAP),
                 vibrato, elasticity);
}

#undef ASH_TWEEN_WRAP

// The target is stored as a bare void*, so `kind` is the only record of what it points at. Callers
// must pass the interface pointer that belongs to the kind, IColorTarget* for Color and Fade and
// IFloatTarget* for Fill, since a pointer to another base of the same object can hold a different
// address.
Tween TweenSystem::MakeTargeted(TweenKind kind, void* target, Handle owner, glm::vec4 to, float duration) {
    const uint32_t i = _core->Create(kind, duration);
    Slot& s = _core->At(i);
    s.target = target;
    s.owner = owner;
    s.to = to;
    return Tween(this, _core->IdOf(i));
}

Tween TweenSystem::Color(IColorTarget& target, glm::vec4 color, float duration) {
    return MakeTargeted(TweenKind::Color, &target, ownerOf(target), color, duration);
}
Tween TweenSystem::Color(IColorTarget& target, const Object& lifetime, glm::vec4 color, float duration) {
    return MakeTargeted(TweenKind::Color, &target, lifetime.GetHandle(), color, duration);
}
Tween TweenSystem::Fade(IColorTarget& target, float alpha, float duration) {
    // A single number travels in the x component of the vector: fading to 0.25 stores (0.25, 0, 0,
    // 0), so the alpha is not in w. Fill packs its value the same way.
    return MakeTargeted(TweenKind::Fade, &target, ownerOf(target), glm::vec4(alpha, 0.f, 0.f, 0.f), duration);
}
Tween TweenSystem::Fade(IColorTarget& target, const Object& lifetime, float alpha, float duration) {
    return MakeTargeted(TweenKind::Fade, &target, lifetime.GetHandle(), glm::vec4(alpha, 0.f, 0.f, 0.f), duration);
}
Tween TweenSystem::Fill(IFloatTarget& target, float value, float duration) {
    return MakeTargeted(TweenKind::Fill, &target, ownerOf(target), glm::vec4(value, 0.f, 0.f, 0.f), duration);
}
Tween TweenSystem::Fill(IFloatTarget& target, const Object& lifetime, float value, float duration) {
    return MakeTargeted(TweenKind::Fill, &target, lifetime.GetHandle(), glm::vec4(value, 0.f, 0.f, 0.f), duration);
}

// The start value is given here because this kind has no getter to read it from. No target or
// owner is recorded either, so a setter that captures an object needs BindLifetime, or a Kill
// through the handle, before that object goes away.
Tween TweenSystem::MakeValue(glm::vec4 from, glm::vec4 to, float duration, ValueSetter setter) {
    const uint32_t i = _core->Create(TweenKind::Value, duration);
    Slot& s = _core->At(i);
    s.from = from;
    s.to = to;
    _core->Cold(i).setter = std::move(setter);
    return Tween(this, _core->IdOf(i));
}

Tween TweenSystem::MakeAccess(AccessKind kind, const void* key, const Object& lifetime, Getter get, ValueSetter set,
                              glm::vec4 to, float duration) {
    // Whatever is neither Color nor Fade becomes FloatAccess, so a new AccessKind needs its own
    // branch here.
    const TweenKind k = kind == AccessKind::Color  ? TweenKind::ColorAccess
                        : kind == AccessKind::Fade ? TweenKind::FadeAccess
                                                   : TweenKind::FloatAccess;
    const uint32_t i = _core->Create(k, duration);
    Slot& s = _core->At(i);
    s.target = const_cast<void*>(key);  // only compared, never dereferenced
    // The key and the lifetime may be different things: a material's address identifies the tween,
    // while the renderer that owns the material decides how long it may run.
    s.owner = lifetime.GetHandle();
    s.to = to;
    _core->Cold(i).getter = std::move(get);
    _core->Cold(i).setter = std::move(set);
    return Tween(this, _core->IdOf(i));
}

Sequence TweenSystem::CreateSequence() {
    // The duration passed is 0 because a sequence's length is kept in seqDuration, which
    // Duration() reads. Ease is set to Linear, and Sequence has no SetEase to change it
    // afterwards.
    const uint32_t i = _core->Create(TweenKind::Sequence, 0.f);
    _core->At(i).ease = Ease::Linear;
    return Sequence(this, _core->IdOf(i));
}

// Cancellation and queries ------------------------------------------------------------------------------------

int TweenSystem::Kill(const Node& node, bool complete) {
    const void* key = &node;
    return _core->KillWhere([key](const Slot& s) { return s.target == key; }, complete);
}
int TweenSystem::Kill(const IColorTarget& target, bool complete) {
    const void* key = &target;
    // The key is the address of the IColorTarget part, the same one Color and Fade stored. For a
    // class with several bases that can differ from the address of the whole object, so KillKey
    // with the object's own address may find nothing where this overload matches.
    return _core->KillWhere([key](const Slot& s) { return s.target == key; }, complete);
}
int TweenSystem::Kill(const IFloatTarget& target, bool complete) {
    const void* key = &target;
    return _core->KillWhere([key](const Slot& s) { return s.target == key; }, complete);
}
int TweenSystem::KillKey(const void* key, bool complete) {
    // Value tweens, sequences and callbacks are created without setting a target, so a null key is
    // turned away before it is compared with theirs.
    if (!key) return 0;
    return _core->KillWhere([key](const Slot& s) { return s.target == key; }, complete);
}
bool TweenSystem::IsTweeningKey(const void* key) const {
    return key && _core->AnyWhere([key](const Slot& s) { return s.target == key; });
}
int TweenSystem::KillBound(const Object& object, bool complete) {
    const Handle h = object.GetHandle();
    // Matches either link to the object: as owner of the target, or through BindLifetime. A tween
    // that moves node A but is bound to object B is therefore found by both KillBound(A) and
    // KillBound(B).
    return _core->KillWhere([h](const Slot& s) { return s.owner == h || s.link == h; }, complete);
}
int TweenSystem::KillAll(bool complete) {
    return _core->KillWhere([](const Slot&) { return true; }, complete);
}
bool TweenSystem::IsTweening(const Node& node) const {
    const void* key = &node;
    return _core->AnyWhere([key](const Slot& s) { return s.target == key; });
}
bool TweenSystem::IsTweening(const IColorTarget& target) const {
    const void* key = &target;
    return _core->AnyWhere([key](const Slot& s) { return s.target == key; });
}
bool TweenSystem::IsTweening(const IFloatTarget& target) const {
    const void* key = &target;
    return _core->AnyWhere([key](const Slot& s) { return s.target == key; });
}

size_t TweenSystem::ActiveCount() const { return _core->ActiveCount(); }
size_t TweenSystem::Capacity() const { return _core->Capacity(); }
void TweenSystem::SetBodyMover(const BodyMover& mover) { _core->bodyMover = mover; }
void TweenSystem::SetDefaultEase(Ease e) { _core->defaultEase = e; }
Ease TweenSystem::DefaultEase() const { return _core->defaultEase; }

// Handles -----------------------------------------------------------------------------------------------------

namespace {

// Yields null once the id no longer names a live slot, which is what turns setters on a finished
// tween into no-ops. The id is resolved afresh on each call; the handles keep no Slot pointer.
Slot* find(TweenSystem* system, detail::TweenCore& core, TweenId id) { return system ? core.Find(id) : nullptr; }

}  // namespace

#define ASH_CORE (*_system->_core)

template <class D>
bool TweenControls<D>::IsActive() const {
    return _system && _system->_core->Find(_id) != nullptr;
}

template <class D>
D& TweenControls<D>::SetDelay(float seconds) {
    // The finite test has to come first: std::max(NaN, 0) returns its first argument, so NaN would
    // pass through. NaN, infinity and -2 all end up as 0.
    if (Slot* s = find(_system, ASH_CORE, _id)) s->delay = std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f;
    return Self();
}

template <class D>
D& TweenControls<D>::SetLoops(int loops, LoopType type) {
    if (Slot* s = find(_system, ASH_CORE, _id)) {
        // After this line the only negative value left is -1, so 0 and -5 become 1 and the checks
        // below can test for `loops < 0`.
        if (loops == 0 || loops < -1) loops = 1;
        if (loops < 0 && (s->flags & detail::kNested)) {
            ASH_LOG_ERROR("tween", "a tween inside a sequence cannot loop endlessly; it plays one loop");
            loops = 1;
        }
        // Sequences are exempt because their slot is created with duration 0 and their real length
        // is in seqDuration. A nested tween was already set to one loop above, so it does not log
        // a second error here.
        if (loops < 0 && s->kind != TweenKind::Sequence && s->duration <= 0.f) {
            ASH_LOG_ERROR("tween", "an endless tween needs a duration above 0; it plays one loop");
            loops = 1;
        }
        s->loops = loops;
        s->loopType = type;
    }
    return Self();
}

template <class D>
D& TweenControls<D>::SetClock(TweenClock clock) {
    if (Slot* s = find(_system, ASH_CORE, _id)) s->clock = clock;
    return Self();
}

template <class D>
D& TweenControls<D>::SetUnscaled(bool unscaled) {
    return SetClock(unscaled ? TweenClock::Unscaled : TweenClock::Game);
}

template <class D>
D& TweenControls<D>::BindLifetime(const Object& object) {
    if (Slot* s = find(_system, ASH_CORE, _id)) s->link = object.GetHandle();
    return Self();
}

// The bit in the slot records whether the Cold record holds a function, so the two must change
// together. It is worked out before the move, because `fn` can no longer be tested reliably
// afterwards. Passing an empty function clears the bit and drops the earlier callback; setting a
// new one replaces the old, so each event has one callback at most.
#define ASH_TWEEN_CALLBACK(Name, member, bit)                                                   \
    template <class D>                                                                          \
    D& TweenControls<D>::Name(TweenCallback fn) {                                               \
        if (Slot* s = find(_system, ASH_CORE, _id)) {                                           \
            const uint32_t i = ASH_CORE.IndexOf(_id);                                           \
            s->callbacks = fn ? uint8_t(s->callbacks | (bit)) : uint8_t(s->callbacks & ~(bit)); \
            ASH_CORE.Cold(i).member = std::move(fn);                                            \
        }                                                                                       \
        return Self();                                                                          \
    }
ASH_TWEEN_CALLBACK(OnStart, onStart, detail::kOnStart)
ASH_TWEEN_CALLBACK(OnUpdate, onUpdate, detail::kOnUpdate)
ASH_TWEEN_CALLBACK(OnLoop, onLoop, detail::kOnLoop)
ASH_TWEEN_CALLBACK(OnComplete, onComplete, detail::kOnComplete)
ASH_TWEEN_CALLBACK(OnKill, onKill, detail::kOnKill)
#undef ASH_TWEEN_CALLBACK

template <class D>
void TweenControls<D>::Kill(bool complete) {
    Slot* s = find(_system, ASH_CORE, _id);
    if (!s) return;
    // A child's timing belongs to its sequence, so the request is logged and dropped, and the
    // child keeps playing.
    if (s->flags & detail::kNested) {
        ASH_LOG_ERROR("tween", "a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    ASH_CORE.Kill(ASH_CORE.IndexOf(_id), complete);
}

template <class D>
void TweenControls<D>::Pause() {
    if (Slot* s = find(_system, ASH_CORE, _id)) s->flags |= detail::kPaused;
}

template <class D>
void TweenControls<D>::Play() {
    if (Slot* s = find(_system, ASH_CORE, _id)) s->flags &= ~detail::kPaused;
}

template <class D>
bool TweenControls<D>::IsPaused() const {
    const Slot* s = _system ? _system->_core->Find(_id) : nullptr;
    return s && (s->flags & detail::kPaused);
}

template <class D>
float TweenControls<D>::Elapsed() const {
    const Slot* s = _system ? _system->_core->Find(_id) : nullptr;
    return s ? float(s->elapsed) : 0.f;
}

template <class D>
float TweenControls<D>::TotalDuration() const {
    const Slot* s = _system ? _system->_core->Find(_id) : nullptr;
    if (!s) return 0.f;
    // The endless case is answered before Span is asked, since no finite length exists; callers
    // should test for a negative result rather than for 0, which is what a finished handle
    // returns.
    return s->loops < 0 ? -1.f : _system->_core->Span(*s);
}

// The member bodies above exist only in this file, and the headers declare both instantiations
// extern. Without these two lines other files would fail to link, and they must stay below the
// last member definition to include it.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

Tween& Tween::SetEase(Ease e) {
    if (Slot* s = find(_system, ASH_CORE, _id)) {
        s->ease = e;
        s->flags &= ~detail::kCustomEase;
        // Dropping the curve also destroys whatever it captured, rather than holding on to it for
        // the rest of the tween.
        ASH_CORE.Cold(ASH_CORE.IndexOf(_id)).curve.Reset();
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (Slot* s = find(_system, ASH_CORE, _id)) {
        // The flag is chosen before the curve is moved away below. An empty curve clears it and
        // leaves the named ease in the slot as it was.
        if (curve) {
            s->flags |= detail::kCustomEase;
        } else {
            s->flags &= ~detail::kCustomEase;
        }
        ASH_CORE.Cold(ASH_CORE.IndexOf(_id)).curve = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Slot* s = find(_system, ASH_CORE, _id)) {
        if (relative) {
            s->flags |= detail::kRelative;
        } else {
            s->flags &= ~detail::kRelative;
        }
    }
    return *this;
}

Tween& Tween::SetUseBody(bool useBody) {
    if (Slot* s = find(_system, ASH_CORE, _id)) {
        if (useBody) {
            s->flags |= detail::kUseBody;
        } else {
            s->flags &= ~detail::kUseBody;
        }
    }
    return *this;
}

// Sequences ---------------------------------------------------------------------------------------------------

namespace {

// A dead sequence is ignored quietly, like other setters, while a dead child is logged. With
// `join`, the passed start is replaced by that of the last element: after appending A (1 s) and B
// (2 s) without delays, B starts at 1, so a joined C also starts at 1, whereas an appended C would
// start at 3.
template <class H>
void addChild(TweenSystem* system, detail::TweenCore& core, TweenId seq, const H& child, float start, bool join) {
    Slot* s = find(system, core, seq);
    if (!s) return;
    const Slot* c = core.Find(child.Id());
    if (!c) {
        ASH_LOG_ERROR("tween", "a finished or killed tween cannot be added to a sequence");
        return;
    }
    if (join) start = s->seqLastStart;
    core.AddChild(core.IndexOf(seq), core.IndexOf(child.Id()), start);
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (Slot* s = find(_system, ASH_CORE, _id)) addChild(_system, ASH_CORE, _id, tween, s->seqDuration, false);
    return *this;
}
Sequence& Sequence::Append(const Sequence& sequence) {
    if (Slot* s = find(_system, ASH_CORE, _id)) addChild(_system, ASH_CORE, _id, sequence, s->seqDuration, false);
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    // The 0 is a placeholder; addChild overwrites it once it has found the sequence's slot.
    addChild(_system, ASH_CORE, _id, tween, 0.f, true);
    return *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
    addChild(_system, ASH_CORE, _id, sequence, 0.f, true);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
    addChild(_system, ASH_CORE, _id, tween, at, false);
    return *this;
}
Sequence& Sequence::Insert(float at, const Sequence& sequence) {
    addChild(_system, ASH_CORE, _id, sequence, at, false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (find(_system, ASH_CORE, _id)) ASH_CORE.AddInterval(ASH_CORE.IndexOf(_id), seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback fn) {
    // Reads the current end before anything is added. For a finished sequence the 0 goes unused,
    // because InsertCallback returns before placing anything.
    const float at = IsActive() ? ASH_CORE.At(ASH_CORE.IndexOf(_id)).seqDuration : 0.f;
    return InsertCallback(at, std::move(fn));
}
Sequence& Sequence::InsertCallback(float at, TweenCallback fn) {
    if (!find(_system, ASH_CORE, _id)) return *this;
    detail::TweenCore& core = ASH_CORE;
    // The callback is a child slot of zero length whose completion runs `fn`, so it needs no
    // separate list in the sequence. Slots are fetched again by index after each Create and
    // AddChild instead of holding a reference across them.
    const uint32_t c = core.Create(TweenKind::Callback, 0.f);
    core.At(c).callbacks = detail::kOnComplete;
    core.Cold(c).onComplete = std::move(fn);
    // AddChild moves the join point, so it is saved here. With A (1 s) and B (2 s) appended, a
    // callback at 3 would otherwise make the next Join start at 3 instead of alongside B at 1.
    const float lastStart = core.At(core.IndexOf(_id)).seqLastStart;
    core.AddChild(core.IndexOf(_id), c, at);
    // A callback is not something to Join onto.
    core.At(core.IndexOf(_id)).seqLastStart = lastStart;
    return *this;
}
float Sequence::Duration() const {
    const Slot* s = _system ? _system->_core->Find(_id) : nullptr;
    return s ? s->seqDuration : 0.f;
}

#undef ASH_CORE

}  // namespace ash
