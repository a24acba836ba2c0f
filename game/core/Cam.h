#pragma once
#include "engine/core/Ref.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Game.h"

namespace ash {
class Camera;
class Node;
class VirtualCamera;
}  // namespace ash

namespace Kestrune {

/// The camera rig: the normal virtual camera follows the player's current body from the framing distance
/// the player chose (the zoom, saved in the game store), with damping during play only; on a boss level a
/// higher-priority boss camera keeps the boss in frame. Also the short camera shake of deaths and blasts.
class Cam : public VXBehaviour {
    ASH_COMPONENT(Cam)

    static constexpr int BOSS_PRIORITY = 11;
    static constexpr float BOSS_AIM_RELAX_DELAY = 1.f;
    static constexpr float BOSS_RELAXED_ZONE = 2.f;

    ash::Ref<ash::Camera> vxCamera;
    ash::Ref<ash::VirtualCamera> vCam;
    ash::Ref<ash::VirtualCamera> vCamBoss;
    float _startZoom = 25.f;
    float _maxZoom = 40.f;
    float _zoomStep = 3.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, vxCamera);
        ASH_FIELD(f, vCam);
        ASH_FIELD(f, vCamBoss);
        ASH_FIELD(f, _startZoom);
        ASH_FIELD(f, _maxZoom);
        ASH_FIELD(f, _zoomStep);
    }

    void VCamFollow(ash::Node* target);
    void VCamLookAt(ash::Node* target);
    void VCamBossFollow(ash::Node* target);
    void VCamBossLookAt(ash::Node* target);
    /// Looks the level's boss up; changes nothing (the boss camera is aimed by CheckCamBoss).
    void SetVcamBossLookAt();
    /// Closer by one step, saved. The limits are enforced by the zoom controls (CanZoomIn / CanZoomOut).
    void ZoomPlus();
    /// Farther by one step, saved.
    void ZoomMinus();
    /// Full strength for `time` seconds, then none; a new shake replaces the running one.
    void CamShake(float intensity, float time);
    /// Damping of the normal camera's framing, in seconds on every axis (0 sticks to the target).
    void SetDamping(float d);
    /// Both framing distances back to the saved zoom.
    void ResetCam();
    /// Updates which zoom controls are usable at the current distance.
    void CheckDistance();
    /// Boss camera live (and aimed at the boss) on a level with a boss, off otherwise.
    void CheckCamBoss();

    /// Whether a step closer (resp. farther) is allowed at the current distance.
    bool CanZoomIn() const { return _canZoomIn; }
    bool CanZoomOut() const { return _canZoomOut; }
    /// The zoom the player chose (what the zoom steps move and the store keeps).
    float Distance() const;
    float ShakeTimeLeft() const { return _shakeTimer; }
    /// How much farther than the chosen zoom both cameras stand on a screen of `aspect` (width /
    /// height): 1 on square and wider screens, more on tall ones so that a portrait screen still shows the
    /// arena around the player's body.
    static float FramingScale(float aspect);
    static constexpr float MAX_FRAMING_SCALE = 1.6f;
    static constexpr float MAX_PORTRAIT_TILT = 14.f;
    /// How many degrees steeper than authored the follow camera looks down at framing `scale`: on a tall
    /// screen the view's upper edge would otherwise reach far past the arena's walls into the sky.
    static float PortraitTilt(float scale);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Game_onStateChanged(Game::States state);
    void SetDistance(float distance);
    void ReadZoomKeys();
    void ApplyFraming();

    float _shakeTimer = 0.f;
    bool _canZoomIn = false;
    bool _canZoomOut = true;
    float _zoom = 25.f;
    float _framingScale = 1.f;
    /// The follow camera's authored downward look, degrees.
    float _authoredPitch = 0.f;
};

}  // namespace Kestrune

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
