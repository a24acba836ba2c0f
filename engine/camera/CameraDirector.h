#pragma once
#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"

#include <vector>

namespace ash {

class VirtualCamera;

/// Sits on the node of the real camera: each frame (after-frame handler, late) it updates every enabled
/// virtual camera of the scene, picks the live one (highest priority; ties go to the one enabled last),
/// blends on a change and writes the result to this node's transform. The renderer reads FieldOfView().
class CameraDirector final : public Component {
    ASH_COMPONENT(CameraDirector)

public:
    static constexpr int kExecutionOrder = 1000;

    /// Seconds of a blend between cameras, unless the incoming camera sets its own; 0 cuts.
    float defaultBlend = 1.f;
    Ease blendEase = Ease::InOutSine;
    /// Screen width / height, for the composer's zones (the renderer keeps it current).
    float aspect = 16.f / 9.f;
    /// Run on real time (a camera that moves while the game is paused).
    bool unscaledTime = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, defaultBlend);
        ASH_FIELD(f, blendEase);
        ASH_FIELD(f, aspect);
        ASH_FIELD(f, unscaledTime);
    }

    /// Adds a camera to the candidates (virtual cameras do this when enabled).
    void Register(VirtualCamera& camera);

    /// The camera shown, or blended towards during a blend; nullptr before any went live or once it is gone.
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return _blending; }
    /// Vertical field of view in degrees of what the camera shows now.
    float FieldOfView() const { return _output.fieldOfView; }
    const CameraState& State() const { return _output; }

    /// One frame of `dt` seconds (the after-frame handler calls it with the frame delta).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnAfterUpdate() override;

private:
    std::vector<Ref<VirtualCamera>> _cameras;
    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;    // the camera blended away from, while it lives
    CameraState _fromState;      // its last state (frozen when it dies or a blend is interrupted)
    CameraState _output;
    bool _blending = false;
    float _blendTime = 0.f;
    float _blendElapsed = 0.f;
    uint64_t _activations = 0;
};

}  // namespace ash
