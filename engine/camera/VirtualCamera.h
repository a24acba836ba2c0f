#pragma once
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace ash {

class Node;

/// Keeps the camera `cameraDistance` behind the follow target (plus `followOffset`, world space), along the
/// camera's current forward. Damping is per axis of the camera's own space (x right, y up, z forward), in
/// seconds to close 99 % of a gap; 0 sticks to the target.
struct FramingBody {
    ASH_REFLECT_RECORD(FramingBody)
    float cameraDistance = 10.f;
    glm::vec3 followOffset{0.f};
    glm::vec3 damping{1.f, 1.f, 1.f};
    bool dampingEnabled = true;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, cameraDistance);
        ASH_FIELD(f, followOffset);
        ASH_FIELD(f, damping);
        ASH_FIELD(f, dampingEnabled);
    }
};

/// Turns the camera to keep the look-at target framed. Screen space is normalised: (0, 0) bottom left,
/// (1, 1) top right. Inside the dead zone (width, height, centred on screenPosition) the camera holds still;
/// between the dead and soft zones it turns, damped, until the target is back at the dead zone's edge; the
/// target never leaves the soft zone. Sizes above 1 reach past the screen's edges (2 covers any offset).
struct AimComposer {
    ASH_REFLECT_RECORD(AimComposer)
    glm::vec2 screenPosition{0.5f, 0.5f};
    glm::vec2 deadZone{0.1f, 0.1f};
    glm::vec2 softZone{0.8f, 0.8f};
    glm::vec2 damping{0.5f, 0.5f};  // horizontal, vertical; seconds to close 99 %
    bool dampingEnabled = true;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, screenPosition);
        ASH_FIELD(f, deadZone);
        ASH_FIELD(f, softZone);
        ASH_FIELD(f, damping);
        ASH_FIELD(f, dampingEnabled);
    }
};

/// One candidate view. The highest-priority live virtual camera drives the real camera (CameraDirector); on a
/// change the director blends from the old view to the new. Its node holds the raw pose it computes (body and
/// aim); noise and shake are added only to the state it hands the director. Without a follow target the node's
/// position is kept; without a look-at target its rotation is kept.
class VirtualCamera final : public Component {
    ASH_COMPONENT(VirtualCamera)

public:
    int priority = 10;
    Ref<Node> follow;
    Ref<Node> lookAt;
    float fieldOfView = 60.f;  // vertical, degrees
    /// Seconds the director blends when this camera goes live; negative uses the director's default.
    float blendIn = -1.f;
    FramingBody body;
    AimComposer composer;
    NoiseProfile noise;
    float amplitudeGain = 0.f;
    float frequencyGain = 1.f;
    int noiseSeed = 1;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, priority);
        ASH_FIELD(f, follow);
        ASH_FIELD(f, lookAt);
        ASH_FIELD(f, fieldOfView);
        ASH_FIELD(f, blendIn);
        ASH_FIELD(f, body);
        ASH_FIELD(f, composer);
        ASH_FIELD(f, noise);
        ASH_FIELD(f, amplitudeGain);
        ASH_FIELD(f, frequencyGain);
        ASH_FIELD(f, noiseSeed);
    }

    /// Same damping on all three body axes (0 sticks to the target).
    void SetDamping(float seconds) { body.damping = glm::vec3(seconds); }
    /// Adds a shake that starts at `intensity` (added to the amplitude gain) and falls linearly to zero over
    /// `duration` seconds. Shakes overlap; the strongest one at each moment counts.
    void Shake(float intensity, float duration);
    /// Current shake strength (0 when none).
    float ShakeStrength() const;
    /// On the next update, go straight to the framed pose, ignoring damping (after a teleport or a reset).
    void Snap() { _snap = true; }

    /// The view this camera offers (pose with noise, fov) as of its last update.
    const CameraState& State() const { return _state; }
    /// Advances body, aim, noise and shakes by `dt` seconds; `aspect` is the screen's width / height.
    /// Called by the director every frame.
    void UpdateCamera(float dt, float aspect);

    /// Order of going live among equal priorities (the most recent wins); set by the director.
    uint64_t activation = 0;

protected:
    void OnEnable() override;

private:
    struct ShakeSlot {
        float intensity = 0.f;
        float duration = 0.f;
        float elapsed = 0.f;
    };
    void UpdateBody(Node& node, float dt);
    void UpdateAim(Node& node, float dt, float aspect);

    CameraState _state;
    ShakeSlot _shakes[4];
    float _noiseTime = 0.f;
    bool _snap = true;  // the first update frames the target at once
};

/// Fraction of a remaining gap to close in `dt` seconds when `seconds` closes 99 % of it (1 for 0).
float DampFraction(float dt, float seconds);

}  // namespace ash
