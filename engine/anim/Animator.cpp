/*
 * Plays a controller's state machine on a node and its descendants. SetController copies the
 * parameter defaults and picks the default state, and Rebind resolves curve paths to nodes and
 * records their rest poses. Each update then runs Advance, which moves the play positions and
 * fires events, tests transitions, and finally samples, blends and writes the pose. Event methods
 * can call back into playback, so SetController and Enter raise _version, and a step that sees it
 * change stops. Parameters of all types share one float array, which conditions and state speeds
 * read.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ash {
namespace {

constexpr const char* kLog = "anim";

// Gives each property its own mask bit: position 1, rotation 2, scale 4.
uint8_t bit(AnimProperty p) { return uint8_t(1u << unsigned(p)); }

glm::quat fromEuler(glm::vec3 degrees) { return glm::quat(glm::radians(degrees)); }

/// Bit for bit, so that a value left in place is exactly the one a write would store (-0 is not 0).
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The copy keeps the current parameter values but restarts in the default state. Bindings are left
// out because they refer to nodes under the original, so the copy has to bind to its own.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      unscaledTime(other.unscaledTime),
      _controller(other._controller),
      _params(other._params) {
    if (_controller) _current.state = _controller->defaultState;
}

// Controller and binding ----------------------------------------------------------------------------------------

void Animator::OnCreate() {
    // A controller can already be here, from the copy constructor or from a SetController call
    // before creation; loading again would reset its parameters.
    if (_controller) return;
    if (controller.asset) {
        SetController(controller.asset);
    } else if (!controller.path.empty()) {
        auto loaded = AnimatorController::LoadFile(controller.path);
        controller.asset = loaded;
        if (loaded) SetController(std::move(loaded));
    }
}

void Animator::OnStart() {
    if (_controller && !_bound) Rebind();
}

// Resets everything derived from the previous controller, since state, parameter and binding
// indices mean nothing in another one. Passing null leaves the animator stopped.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    _controller = std::move(c);
    // Makes a step that is currently firing events stop instead of going on with old indices.
    ++_version;
    _warned.clear();
    _params.clear();
    _fading = false;
    _current = Playing{};
    _bound = false;
    if (!_controller) return;
    // _params runs parallel to the controller's parameter list, so one index serves both.
    for (const auto& p : _controller->parameters) _params.push_back(p.defaultValue);
    _current.state = _controller->defaultState;
    // Before creation, binding is left to OnStart or the first Advance.
    if (IsCreated()) Rebind();
}

// Rest poses are whatever the nodes hold at this moment, so a call during playback makes the
// displayed pose the new rest pose. Nodes added or replaced later are not picked up until the next
// call.
void Animator::Rebind() {
    _bindings.clear();
    _curveBindings.clear();
    _bound = true;
    if (!_controller) return;
    Node& root = GetNode();
    for (const AnimationClip& clip : _controller->clips) {
        auto& indices = _curveBindings.emplace_back();
        for (const AnimCurve& curve : clip.curves) {
            // Curves with the same path share one binding across all clips, so a pose has one
            // entry per node, however many clips move it.
            auto it = std::find_if(_bindings.begin(), _bindings.end(),
                                   [&](const Binding& b) { return b.path == curve.path; });
            int index;
            if (it != _bindings.end()) {
                index = int(it - _bindings.begin());
            } else {
                Node* node = curve.path.empty() ? &root : root.Find(curve.path);
                if (!node) {
                    ASH_LOG_ERROR(kLog, "{}: clip '{}' animates '{}', which '{}' does not have; curve ignored",
                                  _controller->source, clip.name, curve.path, root.Name());
                    // The placeholder keeps indices parallel to clip.curves; SamplePose skips
                    // negative entries.
                    indices.push_back(-1);
                    continue;
                }
                Binding b;
                b.path = curve.path;
                b.node = node;
                b.rest = Pose{node->LocalPosition(), node->LocalRotation(), node->LocalScale()};
                _bindings.push_back(std::move(b));
                index = int(_bindings.size()) - 1;
            }
            // The mask is the union over all clips. If one clip moves a node and another only
            // turns it, both channels are written in either state, and the one a clip lacks goes
            // to rest.
            _bindings[size_t(index)].channels |= bit(curve.property);
            indices.push_back(index);
        }
    }
    // SamplePose and WritePose index these buffers by binding without resizing them.
    _poseA.resize(_bindings.size());
    _poseB.resize(_bindings.size());
    _frozen.resize(_bindings.size());
}

// Parameters ----------------------------------------------------------------------------------------------------

void Animator::Warn(std::string_view name, std::string_view problem) const {
    for (const auto& w : _warned)
        if (w == name) return;
    _warned.emplace_back(name);
    ASH_LOG_WARN(kLog, "animator on '{}': parameter '{}' {}", GetNode().Name(), name, problem);
}

// Returns the parameter's index, or -1 if there is no controller, no such name or another type.
// Setters then do nothing and getters return false or zero.
int Animator::Param(std::string_view name, AnimParamType type, bool forWrite) const {
    if (!_controller) return -1;
    const int i = _controller->FindParameter(name);
    if (i < 0) {
        Warn(name, "does not exist");
        return -1;
    }
    if (_controller->parameters[size_t(i)].type != type) {
        Warn(name, forWrite ? "is set as the wrong type" : "is read as the wrong type");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimParamType::Bool, true); i >= 0) _params[size_t(i)] = value ? 1.f : 0.f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimParamType::Float, true); i >= 0) _params[size_t(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which is exact for integers up to 16,777,216 in magnitude.
    if (int i = Param(name, AnimParamType::Int, true); i >= 0) _params[size_t(i)] = float(value);
}
// Stays set until a transition that tests it fires, or ResetTrigger clears it; setting it twice
// before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimParamType::Trigger, true); i >= 0) _params[size_t(i)] = 1.f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimParamType::Trigger, true); i >= 0) _params[size_t(i)] = 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimParamType::Bool, false);
    return i >= 0 && _params[size_t(i)] != 0.f;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimParamType::Float, false);
    return i >= 0 ? _params[size_t(i)] : 0.f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimParamType::Int, false);
    return i >= 0 ? int(_params[size_t(i)]) : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

// Playback control ----------------------------------------------------------------------------------------------

std::string_view Animator::CurrentState() const {
    // The returned view points into the controller, so it is valid only while that controller
    // lives.
    if (!_controller || _current.state < 0) return {};
    return _controller->states[size_t(_current.state)].name;
}

// A state without a clip counts as one second long, which makes its normalized time equal to its
// seconds.
float Animator::StateLength(int state) const {
    const int clip = _controller->states[size_t(state)].clip;
    return clip >= 0 ? _controller->clips[size_t(clip)].length : 1.f;
}

// Speed 2 with a parameter of 0.5 plays at 1; a negative product becomes 0, so a state can pause
// but not run backwards.
float Animator::StateSpeed(int state) const {
    const AnimState& s = _controller->states[size_t(state)];
    float v = s.speed;
    if (s.speedParameter >= 0) v *= _params[size_t(s.speedParameter)];
    return std::max(v, 0.f);
}

// Not wrapped: 2.5 means halfway through the third pass of a looping clip, and a non-looping state
// goes on counting past 1.
float Animator::NormalizedTime() const {
    if (!_controller || _current.state < 0) return 0.f;
    return float(_current.time / StateLength(_current.state));
}

// A fade of 0 makes Enter cut straight to the state.
void Animator::Play(std::string_view state, float normalizedTime) { CrossFade(state, 0.f, normalizedTime); }

void Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
    const int s = _controller ? _controller->FindState(state) : -1;
    if (s < 0) {
        ASH_LOG_ERROR(kLog, "animator on '{}': no state '{}' to play", GetNode().Name(), state);
        return;
    }
    Enter(s, normalizedTime, seconds);
}

// Makes a state current, either at once or with a fade from what is playing now. Raising _version
// tells an event loop further up the stack that its state is no longer the one playing.
void Animator::Enter(int state, float normalizedTime, float fade) {
    ++_version;
    Playing next;
    next.state = state;
    // Converts to seconds: 0.5 in a 2-second clip starts at 1.0.
    next.time = double(std::max(normalizedTime, 0.f)) * StateLength(state);
    // Without bindings there is no pose to blend from, so the change is a cut.
    if (fade > 0.f && _bound && !_bindings.empty()) {
        if (_fading) {
            // Interrupted: the pose on screen becomes a still source, so nothing jumps.
            std::vector<Pose>& shown = _poseB;  // WritePose leaves the last blended pose here
            _frozen = shown;
            _frozenSource = true;
        } else {
            // The old state keeps its play position and goes on running during the fade.
            _source = _current;
            _frozenSource = false;
        }
        _fading = true;
        _fadeElapsed = 0.f;
        _fadeDuration = fade;
    } else {
        _fading = false;
    }
    _current = next;
}

// Stepping ------------------------------------------------------------------------------------------------------

void Animator::OnUpdate() {
    const Time& time = GetScene()->GetTime();
    Advance(unscaledTime ? time.UnscaledDelta() : time.Delta());
}

// Events come first, then transitions, then the pose, so a state entered by a transition is
// already part of the pose written in this step. Negative time or speed counts as 0.
void Animator::Advance(float seconds) {
    if (!_controller || _current.state < 0) return;
    if (!_bound) Rebind();
    const float dt = std::max(seconds, 0.f) * std::max(speed, 0.f);
    const uint32_t version = _version;
    // An event changed the state or the controller, which may now be null, so nothing more of this
    // step applies. The new state is first posed on the next step.
    if (!Run(_current, dt)) return;
    if (_fading) {
        // A source that is still running fires its own events during the fade; a frozen one has no
        // play position to move.
        if (!_frozenSource && !Run(_source, dt)) return;
        if (version != _version) return;
        // The fade runs on scaled time: at speed 2 a 0.4-second fade takes 0.2 seconds, and at
        // speed 0 it stands still.
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) _fading = false;
    }
    CheckTransitions();
    WritePose();
}

// The position moves before events fire, so an event method that reads NormalizedTime sees the end
// of the step. A fresh position includes its starting point, so an event at time 0 fires on entry;
// later steps exclude it, so an event on a step boundary fires once.
bool Animator::Run(Playing& p, float dt) {
    const double t0 = p.time;
    const bool inclusive = p.fresh;
    p.time += double(dt) * StateSpeed(p.state);
    p.fresh = false;
    return FireEvents(p.state, t0, p.time, inclusive);
}

// Fires the events between t0 and t1 and returns false as soon as one of them changes the state or
// controller; the remaining events are then dropped.
bool Animator::FireEvents(int state, double t0, double t1, bool inclusive) {
    const int clipIndex = _controller->states[size_t(state)].clip;
    if (clipIndex < 0) return true;
    // Hold the controller: an event may replace it.
    const std::shared_ptr<const AnimatorController> keep = _controller;
    const AnimationClip& clip = keep->clips[size_t(clipIndex)];
    // A step of no length has nothing new to fire, unless its starting point is still due.
    if (clip.events.empty() || (t1 <= t0 && !inclusive)) return true;
    const uint32_t version = _version;
    const double length = clip.length;
    const auto due = [&](double t) { return (inclusive ? t >= t0 : t > t0) && t <= t1; };
    if (!clip.loop) {
        for (const AnimEvent& e : clip.events) {
            if (!due(e.time)) continue;
            CallEvent(e);
            if (version != _version) return false;
        }
        return true;
    }
    // Every pass of a looping clip that overlaps (t0, t1] fires its events in time order.
    const int64_t first = int64_t(std::floor(t0 / length));
    const int64_t last = int64_t(std::floor(t1 / length));
    // With length 1 and a step from 0.9 to 2.1, passes 0, 1 and 2 are tried: an event at 0.5 fires
    // once, at 1.5, and one at 0 fires at 1.0 and 2.0.
    for (int64_t pass = first; pass <= last; ++pass) {
        const double base = double(pass) * length;
        for (const AnimEvent& e : clip.events) {
            if (!due(base + e.time)) continue;
            CallEvent(e);
            if (version != _version) return false;
        }
    }
    return true;
}

// Calls the method on each active behaviour of the node that has it, not just the first. The event
// stays valid even if a method replaces the controller, because FireEvents holds the old one.
void Animator::CallEvent(const AnimEvent& e) {
    Node& node = GetNode();
    bool handled = false;
    // By index: a method may add components to the node.
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(node.ComponentAt(i));
        if (!b || !b->IsActiveAndEnabled() || !b->Type().FindMethod(e.method)) continue;
        b->CallMethod(e.method, e.arg);
        handled = true;
    }
    if (!handled) Warn(e.method, "(key-frame event method) has no receiver on this node");
}

// All conditions must hold. An empty list holds too, so such a transition depends on its exit time
// alone, or fires at once without one.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const float v = _params[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0.f; break;
            case ConditionMode::IfNot: ok = v == 0.f; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            // An exact comparison, which suits whole numbers but rarely matches a computed
            // fraction.
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per step. Those from any state are tried first, in list order, and
// can interrupt a running fade.
void Animator::CheckTransitions() {
    const AnimatorController& c = *_controller;
    const auto tryFire = [&](int id) {
        const AnimTransition& t = c.transitions[size_t(id)];
        // Without this, an any-state transition whose condition stays true would restart its own
        // target every step.
        if (t.from == AnimTransition::kAnyState && t.to == _current.state && !t.canTransitionToSelf) return false;
        // Exit time counts passes without wrapping: 0.75 in a 2-second clip is reached at 1.5
        // seconds, 2 after two full passes, and it stays reached from then on.
        if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
        if (!ConditionsHold(t)) return false;
        // The triggers it tested are used up.
        for (const AnimCondition& cond : t.conditions)
            if (c.parameters[size_t(cond.parameter)].type == AnimParamType::Trigger) _params[size_t(cond.parameter)] = 0.f;
        Enter(t.to, t.offset, t.duration);
        return true;
    };
    for (int id : c.anyStateTransitions)
        if (tryFire(id)) return;
    // A cross-fade runs to its end before the destination's own transitions are considered.
    if (_fading) return;
    for (int id : c.states[size_t(_current.state)].transitions)
        if (tryFire(id)) return;
}

// Posing --------------------------------------------------------------------------------------------------------

void Animator::SamplePose(const Playing& p, std::vector<Pose>& out) const {
    for (size_t i = 0; i < _bindings.size(); ++i) out[i] = _bindings[i].rest;
    const int clipIndex = _controller->states[size_t(p.state)].clip;
    if (clipIndex < 0) return;
    const AnimationClip& clip = _controller->clips[size_t(clipIndex)];
    float t;
    if (clip.loop) {
        // With length 2, time 5 samples at 1, while time 4 gives a remainder of 0 and samples at
        // 2.
        t = float(std::fmod(p.time, double(clip.length)));
        // Exactly on a wrap the clip shows its end, not its start: a one-pass state ends on its last pose.
        if (t == 0.f && p.time > 0.0) t = clip.length;
    } else {
        t = float(std::min(p.time, double(clip.length)));
    }
    const auto& indices = _curveBindings[size_t(clipIndex)];
    for (size_t k = 0; k < clip.curves.size(); ++k) {
        const int b = indices[k];
        if (b < 0) continue;
        const AnimCurve& curve = clip.curves[k];
        const glm::vec3 v = curve.Sample(t);
        Pose& pose = out[size_t(b)];
        switch (curve.property) {
            case AnimProperty::LocalPosition: pose.position = v; break;
            case AnimProperty::LocalRotation: pose.rotation = fromEuler(v); break;
            case AnimProperty::LocalScale: pose.scale = v; break;
        }
    }
}

// Samples the current state into _poseB and blends the fade's source into it in place. _poseB must
// keep the result afterwards, because Enter copies it when a fade is interrupted.
void Animator::WritePose() {
    if (_bindings.empty()) return;
    SamplePose(_current, _poseB);
    if (_fading) {
        if (!_frozenSource) SamplePose(_source, _poseA);
        const std::vector<Pose>& from = _frozenSource ? _frozen : _poseA;
        // 0.1 seconds into a 0.4-second fade gives 0.25. On the step that starts a fade it is 0,
        // so the source pose is still shown in full. Enter starts fades only with a duration above
        // 0, so the division is valid.
        const float w = std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f);
        for (size_t i = 0; i < _poseB.size(); ++i) {
            Pose& p = _poseB[i];
            p.position = glm::mix(from[i].position, p.position, w);
            p.rotation = glm::slerp(from[i].rotation, p.rotation, w);
            p.scale = glm::mix(from[i].scale, p.scale, w);
        }
    }
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Node* node = _bindings[i].node.Get();
        // The bound node no longer exists; its entry stays so that the other indices keep their
        // meaning.
        if (!node) continue;
        const uint8_t ch = _bindings[i].channels;
        const Pose& p = _poseB[i];
        // A channel holding still (a held pose, a curve that only turns the bone) is not written again:
        // each write marks the node's whole subtree moved.
        if ((ch & bit(AnimProperty::LocalPosition)) && !Same(node->LocalPosition(), p.position))
            node->SetLocalPosition(p.position);
        // Blending can leave the quaternion slightly off unit length, so the comparison uses its
        // normalized form.
        if ((ch & bit(AnimProperty::LocalRotation)) && !Same(node->LocalRotation(), glm::normalize(p.rotation)))
            node->SetLocalRotation(p.rotation);
        if ((ch & bit(AnimProperty::LocalScale)) && !Same(node->LocalScale(), p.scale)) node->SetLocalScale(p.scale);
    }
}

}  // namespace ash
