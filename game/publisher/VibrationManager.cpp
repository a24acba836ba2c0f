#include "game/publisher/VibrationManager.h"

#include "engine/core/Time.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void VibrationManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetVibrationManager(this);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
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
    if (auto it = _vibrations.find(key); it != _vibrations.end() && now < it->second) return;
    _vibrations[key] = now + delta;
    if (haptics) haptics(type);
}

}  // namespace Kestrune::GameUtils
