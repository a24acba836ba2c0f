/*
 * Picks one virtual camera per step and turns its state, or a blend towards it, into this node's
 * pose. Candidates come in through Register, and Step drops the destroyed ones before it
 * dereferences the rest. All active candidates are updated before the result is computed, so both
 * ends of a blend come from the same frame while the outgoing camera is active. _output keeps the
 * last view between frames.
 */
#include "engine/camera/CameraDirector.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ash {

void CameraDirector::OnEnable() {
    // Cameras enabled before this director existed.
    std::vector<VirtualCamera*> found;
    GetScene()->FindAll(found);
    for (VirtualCamera* c : found)
        if (c->IsActiveAndEnabled()) Register(*c);
}

VirtualCamera* CameraDirector::LiveCamera() const { return _live.Get(); }

void CameraDirector::Register(VirtualCamera& camera) {
    // Stamped before the duplicate check, so a camera that registers again becomes the newest and
    // wins ties.
    camera.activation = ++_activations;
    for (const auto& c : _cameras)
        if (c.Get() == &camera) return;
    _cameras.emplace_back(&camera);
}

void CameraDirector::OnAfterUpdate() {
    const Time& time = GetScene()->GetTime();
    Step(unscaledTime ? time.UnscaledDelta() : time.Delta());
}

void CameraDirector::Step(float dt) {
    std::erase_if(_cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    VirtualCamera* best = nullptr;
    for (const auto& ref : _cameras) {
        VirtualCamera* c = ref.Get();
        if (!c->IsActiveAndEnabled()) continue;
        // Cameras that are not shown are updated too, which keeps their damping and noise current
        // for when they take over.
        c->UpdateCamera(dt, aspect);
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activation > best->activation))
            best = c;
    }
    if (!best) return;  // nothing to show: the camera stays where it is

    VirtualCamera* live = _live.Get();
    if (best != live) {
        const float blend = best->blendIn >= 0.f ? best->blendIn : defaultBlend;
        // With no previous camera and no blend under way there is no view to start from, so the
        // new camera cuts in.
        const bool hadView = live || _blending;
        if (hadView && blend > 0.f) {
            if (_blending) {
                // Interrupted: blend on from exactly what is on screen, held still.
                _fromState = _output;
                _from = nullptr;
            } else {
                _fromState = live->State();
                _from = live;
            }
            _blending = true;
            _blendTime = blend;
            _blendElapsed = 0.f;
        } else {
            _blending = false;
        }
        _live = best;
    }

    if (_blending) {
        if (VirtualCamera* from = _from.Get(); from && from->IsActiveAndEnabled()) {
            // An outgoing camera that is still active keeps moving, and the blend follows it.
            _fromState = from->State();
        } else {
            _from = nullptr;  // gone: its last view stays as the source
        }
        _blendElapsed += dt;
        // _blendTime is above zero here because a blend only starts with a positive time; the cap
        // stops a long frame from overshooting the target view.
        const float t = std::min(_blendElapsed / _blendTime, 1.f);
        _output = Blend(_fromState, best->State(), ease::Evaluate(blendEase, t));
        if (t >= 1.f) {
            _blending = false;
            _from = nullptr;
        }
    } else {
        _output = best->State();
    }
    GetNode().SetPose(_output.position, _output.rotation);
}

}  // namespace ash
