#include "game/core/Cam.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/core/DataManager.h"
#include "game/core/Map.h"
#include "game/combat/Boss.h"

#include <algorithm>
#include <cmath>

namespace Kestrune {

void Cam::OnCreate() {
    VXBehaviour::OnCreate();
    if (const ash::VirtualCamera* cam = vCam.Get()) {
        _zoom = cam->body.cameraDistance;
        _authoredPitch = cam->GetNode().EulerAngles().x;
    }
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &Cam::Game_onStateChanged);
}

void Cam::OnStart() { CheckCamBoss(); }

void Cam::Game_onStateChanged(Game::States state) {
    switch (state) {
        case Game::States::Home:
            SetDamping(0.f);
            ResetCam();
            break;
        case Game::States::Playing:
            SetDamping(1.f);
            ResetCam();
            break;
        case Game::States::Lose:
        case Game::States::Win:
            SetDamping(0.f);
            break;
        case Game::States::None:
            break;
    }
}

void Cam::VCamFollow(ash::Node* target) {
    if (ash::VirtualCamera* cam = vCam.Get()) cam->follow = target;
}

void Cam::VCamLookAt(ash::Node* target) {
    if (ash::VirtualCamera* cam = vCam.Get()) cam->lookAt = target;
}

void Cam::VCamBossFollow(ash::Node* target) {
    if (ash::VirtualCamera* cam = vCamBoss.Get()) cam->follow = target;
}

void Cam::VCamBossLookAt(ash::Node* target) {
    ASH_LOG_INFO("game", "VCAM BOSS CALLED");
    ash::VirtualCamera* cam = vCamBoss.Get();
    if (!cam) return;
    cam->lookAt = target;
    // A hard vertical aim on the boss first, relaxed a second later.
    cam->composer.deadZone.y = 0.f;
    cam->composer.softZone.y = 0.f;
    ash::Ref<ash::VirtualCamera> boss = cam;
    InvokeCallback(BOSS_AIM_RELAX_DELAY, [boss] {
        if (ash::VirtualCamera* c = boss.Get()) {
            c->composer.deadZone.y = BOSS_RELAXED_ZONE;
            c->composer.softZone.y = BOSS_RELAXED_ZONE;
        }
    });
}

namespace {

/// The level's living boss, if the level has one.
ash::Node* FindBoss(const Game& game) {
    const Map* map = game.map().Get();
    if (!map) return nullptr;
    const Boss* boss = map->GetNode().FindInSubtree<Boss>(true);
    return boss && boss->isAlive() && !boss->GetNode().IsDestroying() ? &boss->GetNode() : nullptr;
}

}  // namespace

void Cam::SetVcamBossLookAt() {
    if (const Game* game = GAME().Get()) FindBoss(*game);
}

void Cam::CheckCamBoss() {
    ash::VirtualCamera* cam = vCamBoss.Get();
    if (!cam) return;
    const Game* game = GAME().Get();
    ash::Node* boss = game ? FindBoss(*game) : nullptr;
    if (!boss) {
        cam->priority = 0;
        return;
    }
    cam->priority = BOSS_PRIORITY;
    VCamBossLookAt(boss);
}

float Cam::Distance() const { return _zoom; }

float Cam::FramingScale(float aspect) {
    // Pulling back by the full width ratio would shrink the bodies to specks on a phone held upright;
    // the square root keeps them readable while bringing the side walls back into view.
    if (!(aspect > 0.f) || aspect >= 1.f) return 1.f;
    return std::min(std::sqrt(1.f / aspect), MAX_FRAMING_SCALE);
}

void Cam::SetDistance(float distance) {
    _zoom = distance;
    ApplyFraming();
}

float Cam::PortraitTilt(float scale) {
    return std::clamp((scale - 1.f) / (MAX_FRAMING_SCALE - 1.f), 0.f, 1.f) * MAX_PORTRAIT_TILT;
}

void Cam::ApplyFraming() {
    // The boss camera stands back as far: on a tall screen its narrow width would cut the arena's sides and
    // the rivals fighting there, and from farther back it looks down on the boss instead of at the sky.
    if (ash::VirtualCamera* boss = vCamBoss.Get()) boss->body.cameraDistance = _zoom * _framingScale;
    ash::VirtualCamera* cam = vCam.Get();
    if (!cam) return;
    cam->body.cameraDistance = _zoom * _framingScale;
    // Written only when it changes: a round trip through angles would nudge the view at every reset.
    glm::vec3 angles = cam->GetNode().EulerAngles();
    const float pitch = _authoredPitch + PortraitTilt(_framingScale);
    if (std::abs(angles.x - pitch) < 1e-3f) return;
    angles.x = pitch;
    cam->GetNode().SetEulerAngles(angles);
}

void Cam::SetDamping(float d) {
    if (ash::VirtualCamera* cam = vCam.Get()) cam->SetDamping(d);
}

void Cam::ResetCam() {
    const DataManager* store = DATAMANAGER().Get();
    SetDistance(store ? store->GetCamZoom() : _startZoom);
    CheckDistance();
    CheckCamBoss();
}

void Cam::ZoomPlus() {
    SetDistance(Distance() - _zoomStep);
    CheckDistance();
    if (DataManager* store = DATAMANAGER().Get()) store->SetCamZoom(Distance());
}

void Cam::ZoomMinus() {
    SetDistance(Distance() + _zoomStep);
    CheckDistance();
    if (DataManager* store = DATAMANAGER().Get()) store->SetCamZoom(Distance());
}

void Cam::CheckDistance() {
    // Both cameras move together, so the boss camera's distance (tested last) decides.
    for (const ash::Ref<ash::VirtualCamera>* ref : {&vCam, &vCamBoss}) {
        const ash::VirtualCamera* cam = ref->Get();
        if (!cam) continue;
        // Both stand farther back on a tall screen; the limits are those of the chosen zoom.
        const float distance = cam->body.cameraDistance / _framingScale;
        _canZoomOut = distance < _maxZoom;
        _canZoomIn = _startZoom < distance;
    }
}

void Cam::CamShake(float intensity, float time) {
    if (ash::VirtualCamera* cam = vCam.Get()) cam->amplitudeGain = intensity;
    _shakeTimer = time;
}

void Cam::ReadZoomKeys() {
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    if (!input) return;
    // One step per key press or per frame of wheel turning: away from the player comes closer.
    const float wheel = input->WheelDelta().y;
    if ((input->ActionPressed("ZoomIn") || wheel > 0.f) && _canZoomIn) ZoomPlus();
    if ((input->ActionPressed("ZoomOut") || wheel < 0.f) && _canZoomOut) ZoomMinus();
}

void Cam::OnUpdate() {
    // The window may turn or be resized at any time.
    if (const ash::UISystem* ui = GetScene()->GetSystem<ash::UISystem>()) {
        const glm::vec2 screen = ui->ScreenSize();
        const float scale = FramingScale(screen.y > 0.f ? screen.x / screen.y : 0.f);
        if (scale != _framingScale) {
            _framingScale = scale;
            ApplyFraming();
        }
    }
    ReadZoomKeys();
    if (_shakeTimer <= 0.f) return;
    _shakeTimer -= GetTime().Delta();
    if (_shakeTimer <= 0.f)
        if (ash::VirtualCamera* cam = vCam.Get()) cam->amplitudeGain = 0.f;
}

}  // namespace Kestrune
