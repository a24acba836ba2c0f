#pragma once
#include "engine/scene/System.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/TweenTypes.h"

#include <glm/vec2.hpp>

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>

namespace ash {

class Object;
namespace detail {
class TweenCore;
enum class TweenKind : uint8_t;
}

/// Runs every tween and sequence of a scene: Game and Unscaled tweens once per frame (after the per-frame
/// handlers), Fixed tweens once per physics step. Add one per scene (scene.AddSystem<TweenSystem>()).
///
/// Tweens live in pooled slots: once the pool has grown to the peak number of concurrent tweens, creating
/// and stepping tweens allocates nothing (callbacks keep captures of up to 48 bytes inline).
/// Node and component targets are held weakly: a tween whose target (or linked object) is destroyed is
/// removed at its next step without completing. Tweens made inside a tween callback first step on the next
/// step. Within one step, tweens run, and so complete, in creation order.
class TweenSystem final : public System {
public:
    static constexpr int kOrder = 100;

    /// `reserve`: slots made up front (more are made on demand).
    explicit TweenSystem(size_t reserve = 1024);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    int Order() const override { return kOrder; }
    void FixedStep(Scene& scene, float dt) override;
    void Update(Scene& scene) override;

    // Node transforms. Durations are seconds; negative ones are taken as 0 (the tween ends on its first step).
    /// World position.
    Tween Move(Node& node, glm::vec3 target, float duration);
    Tween MoveLocal(Node& node, glm::vec3 target, float duration);
    /// World position on the axes in `axes` only (AxisMask bits); the other axes stay free.
    Tween MoveAxes(Node& node, glm::vec3 target, uint8_t axes, float duration);
    Tween MoveLocalAxes(Node& node, glm::vec3 target, uint8_t axes, float duration);
    /// World / local rotation along the shortest arc.
    Tween Rotate(Node& node, glm::quat target, float duration);
    Tween RotateLocal(Node& node, glm::quat target, float duration);
    /// Adds `eulerDegrees` to the local rotation over time; whole turns (360 and more) are kept.
    Tween RotateBy(Node& node, glm::vec3 eulerDegrees, float duration);
    Tween Scale(Node& node, glm::vec3 target, float duration);
    Tween Scale(Node& node, float uniform, float duration) { return Scale(node, glm::vec3(uniform), duration); }

    /// Swings the local position/scale/rotation (degrees) out by `punch` and back to the start, `vibrato`
    /// times (at least 1), each swing smaller; `elasticity` in [0, 1] is how far the return swings overshoot
    /// the start (0: never past it). Ends exactly on the start value.
    Tween PunchPosition(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
    Tween PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
    Tween PunchRotation(Node& node, glm::vec3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1.f);

    // Colour, fade and fill. The target must be an ash::Object (a component), whose death ends the tween;
    // for a target owned by another object (a material of a renderer) pass that owner as `lifetime`.
    Tween Color(IColorTarget& target, glm::vec4 color, float duration);
    Tween Color(IColorTarget& target, const Object& lifetime, glm::vec4 color, float duration);
    /// Alpha only; the colour's other channels are read and kept at every step.
    Tween Fade(IColorTarget& target, float alpha, float duration);
    Tween Fade(IColorTarget& target, const Object& lifetime, float alpha, float duration);
    Tween Fill(IFloatTarget& target, float value, float duration);
    Tween Fill(IFloatTarget& target, const Object& lifetime, float value, float duration);

    // Plain values handed to `onValue(value)` at every step. Link the tween to an object (BindLifetime) when the
    // callback touches one. Ints are rounded to the nearest value.
    template <class F>
    Tween Value(float from, float to, float duration, F&& onValue) {
        return MakeValue(glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), duration,
                         ValueSetter([fn = std::forward<F>(onValue)](const glm::vec4& v) mutable { fn(v.x); }));
    }
    template <class F>
    Tween Value(int from, int to, float duration, F&& onValue) {
        return MakeValue(glm::vec4(float(from), 0, 0, 0), glm::vec4(float(to), 0, 0, 0), duration,
                         ValueSetter([fn = std::forward<F>(onValue)](const glm::vec4& v) mutable {
                             fn(int(std::lround(v.x)));
                         }));
    }
    template <class F>
    Tween Value(glm::vec2 from, glm::vec2 to, float duration, F&& onValue) {
        return MakeValue(glm::vec4(from, 0, 0), glm::vec4(to, 0, 0), duration,
                         ValueSetter([fn = std::forward<F>(onValue)](const glm::vec4& v) mutable {
                             fn(glm::vec2(v));
                         }));
    }
    template <class F>
    Tween Value(glm::vec3 from, glm::vec3 to, float duration, F&& onValue) {
        return MakeValue(glm::vec4(from, 0), glm::vec4(to, 0), duration,
                         ValueSetter([fn = std::forward<F>(onValue)](const glm::vec4& v) mutable {
                             fn(glm::vec3(v));
                         }));
    }
    template <class F>
    Tween Value(glm::vec4 from, glm::vec4 to, float duration, F&& onValue) {
        return MakeValue(from, to, duration, ValueSetter(std::forward<F>(onValue)));
    }

    // Targets reached through callables, for things that are no IColorTarget (a material's main or named
    // colour, a UI graphic's colour or fill). `key` names the target for Kill and IsTweening (pass the
    // material's or component's address); `lifetime` is the object whose death ends the tween (the renderer
    // or the component). The callables (and what they capture) live until the tween ends.
    template <class Get, class Set>
    Tween ColorOf(const void* key, const Object& lifetime, Get&& get, Set&& set, glm::vec4 color, float duration) {
        return MakeAccess(AccessKind::Color, key, lifetime, Getter(std::forward<Get>(get)),
                          ValueSetter([fn = std::forward<Set>(set)](const glm::vec4& v) mutable { fn(v); }),
                          glm::vec4(color), duration);
    }
    /// Alpha only: the colour is read at every step and written back with the new alpha.
    template <class Get, class Set>
    Tween FadeOf(const void* key, const Object& lifetime, Get&& get, Set&& set, float alpha, float duration) {
        return MakeAccess(AccessKind::Fade, key, lifetime, Getter(std::forward<Get>(get)),
                          ValueSetter([fn = std::forward<Set>(set)](const glm::vec4& v) mutable { fn(v); }),
                          glm::vec4(alpha, 0.f, 0.f, 0.f), duration);
    }
    template <class Get, class Set>
    Tween FloatOf(const void* key, const Object& lifetime, Get&& get, Set&& set, float value, float duration) {
        return MakeAccess(AccessKind::Float, key, lifetime,
                          Getter([fn = std::forward<Get>(get)]() mutable { return glm::vec4(float(fn()), 0.f, 0.f, 0.f); }),
                          ValueSetter([fn = std::forward<Set>(set)](const glm::vec4& v) mutable { fn(v.x); }),
                          glm::vec4(value, 0.f, 0.f, 0.f), duration);
    }
    /// Kill / IsTweening for tweens made with a key (the *Of factories).
    int KillKey(const void* key, bool complete = false);
    bool IsTweeningKey(const void* key) const;

    /// An empty sequence; fill it in the same frame.
    Sequence CreateSequence();

    // Cancellation by target: every running top-level tween of the target (tweens inside sequences belong to
    // their sequence). Returns how many were killed. With complete, each jumps to its end and completes.
    int Kill(const Node& node, bool complete = false);
    int Kill(const IColorTarget& target, bool complete = false);
    int Kill(const IFloatTarget& target, bool complete = false);
    /// Every tween whose target lifetime or link is `object`.
    int KillBound(const Object& object, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Node& node) const;
    bool IsTweening(const IColorTarget& target) const;
    bool IsTweening(const IFloatTarget& target) const;

    /// Running top-level tweens and sequences.
    size_t ActiveCount() const;
    /// Slots made so far (the pool's high-water mark).
    size_t Capacity() const;

    void SetBodyMover(const BodyMover& mover);
    /// The ease of tweens that set none (initially OutQuad). Applies to tweens created afterwards.
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const;

private:
    template <class D>
    friend class TweenControls;
    friend class Tween;
    friend class Sequence;
    using ValueSetter = InlineFunction<void(const glm::vec4&)>;

    using Getter = InlineFunction<glm::vec4()>;
    enum class AccessKind { Color, Fade, Float };

    Tween MakeTargeted(detail::TweenKind kind, void* target, Handle owner, glm::vec4 to, float duration);
    Tween MakeValue(glm::vec4 from, glm::vec4 to, float duration, ValueSetter setter);
    Tween MakeAccess(AccessKind kind, const void* key, const Object& lifetime, Getter get, ValueSetter set,
                     glm::vec4 to, float duration);

    std::unique_ptr<detail::TweenCore> _core;
};

}  // namespace ash
