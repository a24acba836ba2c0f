#pragma once
// The state machine an Animator runs: parameters, states playing clips, and transitions between them on
// parameter conditions, after an exit time, with a cross-fade. Authored as JSON (docs/animation.md).
// Immutable once loaded; many animators share one controller.
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class AnimParamType : uint8_t { Bool, Float, Int, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1; ints: a whole number
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = -1;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state from which the transition may fire
    float duration = 0.f;  // cross-fade, seconds of animator time
    float offset = 0.f;    // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimState {
    std::string name;
    int clip = -1;  // index into clips, or -1 for an empty state (one second long, poses at rest)
    float speed = 1.f;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    std::vector<int> transitions;  // indices into transitions, in authored order
};

class AnimatorController {
public:
    /// For Asset<AnimatorController> fields: the resources layer's type name.
    static constexpr std::string_view kAssetType = "AnimatorController";

    std::string source;  // file or label, for messages
    std::vector<AnimParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, in authored order
    int defaultState = 0;

    /// Parses a controller. Broken JSON or a document without states logs an error naming `sourceName` and
    /// returns nullptr; smaller mistakes (an unknown clip, state or parameter) are logged with the field and
    /// the faulty element is dropped.
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view sourceName);
    /// Reads and parses a file; nullptr (logged) when it cannot be read or parsed.
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
};

}  // namespace ash
