#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraDirector.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ash {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Damping times are "seconds to close 99 % of the gap": ln(100).
constexpr float kLn100 = 4.605170186f;
// Pitch stays short of straight up or down, where yaw is undefined.
constexpr float kMaxPitch = 89.f * kPi / 180.f;

float wrapPi(float a) {
    a = std::fmod(a + kPi, 2.f * kPi);
    if (a < 0.f) a += 2.f * kPi;
    return a - kPi;
}

glm::quat fromYawPitch(float yaw, float pitch) {
    // Yaw about world up, then pitch about the camera's right; positive pitch looks up.
    return glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)) * glm::angleAxis(-pitch, glm::vec3(1.f, 0.f, 0.f));
}

/// Correction, in normalised device units, that brings an offset `d` back to the dead zone's edge: at once
/// for the part beyond the soft zone, by `fraction` for the rest.
float zoneCorrection(float d, float dead, float soft, float fraction) {
    const float ad = std::abs(d);
    if (ad <= dead) return 0.f;
    const float hard = std::max(ad - soft, 0.f);
    const float softPart = ad - hard - dead;
    return std::copysign(hard + softPart * fraction, d);
}

/// One axis of the aim: moves the camera angle so the target's offset (angle `error` from the camera axis)
/// lands within the zones. Updates `error`; false when no turn is needed on this axis.
bool composeAxis(float& error, float tanHalfFov, float centre, float dead, float soft, float fraction) {
    // Near or past 90 degrees off axis the projection breaks down: aim straight at the composition point.
    if (std::cos(error) < 0.1f) {
        error = std::atan(centre * tanHalfFov);
        return true;
    }
    const float ndc = std::tan(error) / tanHalfFov;
    const float correction = zoneCorrection(ndc - centre, dead, soft, fraction);
    if (correction == 0.f) return false;
    error = std::atan((ndc - correction) * tanHalfFov);
    return true;
}

}  // namespace

float DampFraction(float dt, float seconds) {
    if (seconds <= 0.f) return 1.f;
    if (dt <= 0.f) return 0.f;
    return 1.f - std::exp(-kLn100 * dt / seconds);
}

void VirtualCamera::OnEnable() {
    if (Scene* scene = GetScene())
        if (CameraDirector* director = scene->FindFirst<CameraDirector>()) director->Register(*this);
}

void VirtualCamera::Shake(float intensity, float duration) {
    if (!(intensity > 0.f) || !(duration > 0.f)) return;
    // Take a free slot, or else the one with the least strength left.
    ShakeSlot* slot = &_shakes[0];
    float weakest = 1e30f;
    for (ShakeSlot& s : _shakes) {
        const float left = s.elapsed < s.duration ? s.intensity * (1.f - s.elapsed / s.duration) : 0.f;
        if (left < weakest) {
            weakest = left;
            slot = &s;
        }
    }
    *slot = ShakeSlot{intensity, duration, 0.f};
}

float VirtualCamera::ShakeStrength() const {
    float strength = 0.f;
    for (const ShakeSlot& s : _shakes)
        if (s.elapsed < s.duration) strength = std::max(strength, s.intensity * (1.f - s.elapsed / s.duration));
    return strength;
}

void VirtualCamera::UpdateCamera(float dt, float aspect) {
    dt = std::max(dt, 0.f);
    Node& node = GetNode();
    UpdateBody(node, dt);
    UpdateAim(node, dt, aspect);
    _snap = false;

    for (ShakeSlot& s : _shakes) s.elapsed = std::min(s.elapsed + dt, s.duration);
    const float gain = std::max(amplitudeGain, 0.f) + ShakeStrength();
    _noiseTime += dt * std::max(frequencyGain, 0.f);

    _state.position = node.Position();
    _state.rotation = node.Rotation();
    _state.fieldOfView = fieldOfView;
    if (gain > 0.f) {
        const uint32_t seed = uint32_t(noiseSeed) * 6u;
        glm::vec3 p, r;
        for (int i = 0; i < 3; ++i) {
            p[i] = noise.positionAmplitude[i] * SmoothNoise(seed + uint32_t(i), _noiseTime * noise.positionFrequency[i]);
            r[i] = noise.rotationAmplitude[i] *
                   SmoothNoise(seed + 3u + uint32_t(i), _noiseTime * noise.rotationFrequency[i]);
        }
        _state.position += _state.rotation * (p * gain);
        _state.rotation = glm::normalize(_state.rotation * glm::quat(glm::radians(r * gain)));
    }
}

void VirtualCamera::UpdateBody(Node& node, float dt) {
    Node* target = follow.Get();
    if (!target) return;
    const glm::quat rot = node.Rotation();
    const glm::vec3 forward = rot * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 desired = target->Position() + body.followOffset - forward * body.cameraDistance;
    if (_snap || !body.dampingEnabled) {
        node.SetPosition(desired);
        return;
    }
    const glm::vec3 current = node.Position();
    glm::vec3 local = glm::inverse(rot) * (desired - current);
    for (int i = 0; i < 3; ++i) local[i] *= DampFraction(dt, body.damping[i]);
    node.SetPosition(current + rot * local);
}

void VirtualCamera::UpdateAim(Node& node, float dt, float aspect) {
    Node* target = lookAt.Get();
    if (!target) return;
    const glm::vec3 eye = node.Position();
    const glm::vec3 dir = target->Position() - eye;
    const float distance = glm::length(dir);
    if (distance < 1e-5f) return;

    const glm::vec3 f = node.Rotation() * glm::vec3(0.f, 0.f, 1.f);
    const float yaw = std::atan2(f.x, f.z);
    const float pitch = std::asin(std::clamp(f.y, -1.f, 1.f));
    const float targetYaw = std::atan2(dir.x, dir.z);
    const float targetPitch = std::asin(std::clamp(dir.y / distance, -1.f, 1.f));

    const float tanV = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
    const float tanH = tanV * std::max(aspect, 0.01f);
    const bool instant = _snap || !composer.dampingEnabled;
    const float fx = instant ? 1.f : DampFraction(dt, composer.damping.x);
    const float fy = instant ? 1.f : DampFraction(dt, composer.damping.y);
    // Zones are fractions of the screen; in normalised device units [-1, 1] a fraction w spans half-width w.
    const glm::vec2 centre = composer.screenPosition * 2.f - 1.f;
    const glm::vec2 dead = glm::max(composer.deadZone, glm::vec2(0.f));
    const glm::vec2 soft = glm::max(composer.softZone, dead);
    // A snap puts the target on the composition point, not just inside the dead zone.
    const glm::vec2 deadUsed = _snap ? glm::vec2(0.f) : dead;

    // Screen x grows to the right, which is +yaw; the target sits at (targetYaw - yaw) from the axis.
    float errorX = wrapPi(targetYaw - yaw);
    float errorY = targetPitch - pitch;
    const bool turnX = composeAxis(errorX, tanH, centre.x, deadUsed.x, soft.x, fx);
    const bool turnY = composeAxis(errorY, tanV, centre.y, deadUsed.y, soft.y, fy);
    // Held still inside the dead zone: the rotation is left exactly as it is (no drift from re-deriving it).
    if (!turnX && !turnY) return;
    const float newYaw = turnX ? targetYaw - errorX : yaw;
    const float newPitch = std::clamp(turnY ? targetPitch - errorY : pitch, -kMaxPitch, kMaxPitch);
    node.SetRotation(fromYawPitch(newYaw, newPitch));
}

}  // namespace ash
