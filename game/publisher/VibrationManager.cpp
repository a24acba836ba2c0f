/*
 * Plays haptic presets through the installed haptics function or, without one, as gamepad rumble.
 * The preset methods all end in _VibrationCheck, which applies the switches and the per-key time
 * limit before choosing the output.
 */
#include "game/publisher/VibrationManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void VibrationManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetVibrationManager(this);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    // Both bounds are strict: 0.66 itself gives a medium impact and 0.33 a light one.
    if (impact > 0.66f) {
        HeavyImpact(delta, key);
    } else if (impact > 0.33f) {
        MediumImpact(delta, key);
    } else {
        LightImpact(delta, key);
    }
}

void VibrationManager::_VibrationCheck(Preset type, float delta, const std::string& key) {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    if (!root || !root->vxConfig.Vibration || !data || !data->GetVibration()) return;
    const double now = GetTime().GameTime();
    // The map holds the time at which each key may play again. With a delta of 0.03, a call at
    // 10.00 blocks one at 10.02 and lets one at 10.04 through; a blocked call does not extend the
    // wait.
    if (auto it = _vibrations.find(key); it != _vibrations.end() && now < it->second) return;
    _vibrations[key] = now + delta;
    if (haptics) {
        haptics(type);
    } else if (ash::Input* input = GetScene()->GetSystem<ash::Input>()) {
        const Rumble rumble = RumbleOf(type);
        input->Rumble(rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds);
    }
}

VibrationManager::Rumble VibrationManager::RumbleOf(Preset preset) {
    // Impacts grow in strength and length; the notification patterns lean on the high motor, which reads
    // as a buzz rather than a thump.
    switch (preset) {
        case Preset::Soft: return {0.15f, 0.05f, 25};
        case Preset::Light: return {0.25f, 0.1f, 30};
        case Preset::Medium: return {0.5f, 0.25f, 45};
        case Preset::Heavy: return {0.9f, 0.5f, 70};
        case Preset::Rigid: return {0.6f, 0.8f, 30};
        case Preset::Selection: return {0.f, 0.3f, 15};
        case Preset::Success: return {0.3f, 0.6f, 120};
        case Preset::Warning: return {0.5f, 0.7f, 180};
        case Preset::Failure: return {0.8f, 0.9f, 250};
    }
    // Reached only by a value outside the enumerators: zero strength for zero milliseconds.
    return {};
}

}  // namespace Kestrune::GameUtils
