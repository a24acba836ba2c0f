#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Node;

/// Plays an AnimatorController on the node's rig: named parameters drive the transitions, the current state's
/// clip poses the child nodes its curves name (local position, rotation, scale), cross-fades blend the poses,
/// and key-frame events call methods of the behaviours on this node (Behaviour::CallMethod).
///
/// Each frame (per-frame handler, execution order 50): time advances by the frame delta x speed, events
/// between the previous and the new time fire (once per pass over their key time, however large the step),
/// then one transition may fire, then the pose is written. Only properties some clip of the controller
/// animates are written; the rest of the rig is left alone. Needs no renderer.
class Animator final : public Component {
    ASH_COMPONENT(Animator)

public:
    static constexpr int kExecutionOrder = 50;

    /// Authored controller: filled by the resources layer, or read from `controller.path` at creation.
    Asset<AnimatorController> controller;
    /// Playback speed; negative values are taken as 0.
    float speed = 1.f;
    /// Run on real time (menus animating while the game is paused).
    bool unscaledTime = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, controller);
        ASH_FIELD(f, speed);
        ASH_FIELD(f, unscaledTime);
    }

    Animator() = default;
    /// Copies the configuration and the parameter values; playback and bindings start afresh.
    Animator(const Animator& other);

    /// Replaces the controller: parameters reset to their defaults, the default state starts at time 0, and
    /// the rig is bound again (when the node is in a scene).
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* Controller() const { return _controller.get(); }

    // Parameters by name. Unknown names and wrong types are logged once per name and ignored.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    /// Stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    void SetSpeed(float s) { speed = s; }
    float Speed() const { return speed; }

    /// Jumps to a state (no fade). Unknown names are logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0.f);
    /// Fades from the current pose to a state over `seconds` of animator time.
    void CrossFade(std::string_view state, float seconds, float normalizedTime = 0.f);

    /// Name of the state playing (the destination during a cross-fade); empty without a controller.
    std::string_view CurrentState() const;
    /// Current state's time in lengths of its clip (1.5 = half way through the second pass).
    float NormalizedTime() const;
    bool IsInTransition() const { return _fading; }

    /// Advances by `seconds` of animator time before speed (the frame handler calls it with the frame delta).
    void Advance(float seconds);
    /// Resolves the curves' node paths again (after the rig was rebuilt) and records the rest pose.
    void Rebind();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;   // seconds of clip time since the state began (not wrapped)
        bool fresh = true;   // events at exactly `time` are still due
    };
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
    };
    struct Binding {
        std::string path;
        Ref<Node> node;
        uint8_t channels = 0;  // bit per AnimProperty some clip animates
        Pose rest;
    };

    int Param(std::string_view name, AnimParamType type, bool forWrite) const;
    void Warn(std::string_view name, std::string_view problem) const;
    void Enter(int state, float normalizedTime, float fade);
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    /// Advances one playing state and fires its events; false when an event changed the playback.
    bool Run(Playing& p, float dt);
    bool FireEvents(int state, double t0, double t1, bool inclusive);
    void CallEvent(const AnimEvent& e);
    void CheckTransitions();
    bool ConditionsHold(const AnimTransition& t) const;
    void SamplePose(const Playing& p, std::vector<Pose>& out) const;
    void WritePose();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _params;
    Playing _current;
    Playing _source;
    bool _fading = false;
    bool _frozenSource = false;  // a fade interrupted mid-way blends from a still snapshot
    float _fadeElapsed = 0.f;
    float _fadeDuration = 0.f;
    uint32_t _version = 0;  // bumped by anything that restarts playback, to stop stale event loops
    bool _bound = false;
    std::vector<Binding> _bindings;
    std::vector<std::vector<int>> _curveBindings;  // per clip, per curve: binding index or -1
    std::vector<Pose> _poseA, _poseB, _frozen;
    mutable std::vector<std::string> _warned;
};

}  // namespace ash
