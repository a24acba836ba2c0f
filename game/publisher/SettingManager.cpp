#include "game/publisher/SettingManager.h"

#include "engine/core/Time.h"
#include "game/base/GamePlatform.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void SettingManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetSettingManager(this);
}

bool SettingManager::IsSoundEffectOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.SoundEffect; }
bool SettingManager::IsSoundMusicOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.SoundMusic; }
bool SettingManager::IsVibrationOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.Vibration; }

std::string SettingManager::VersionText() const {
    std::string text = "v" + Platform().App().version + "  sdk" + VXConfig::VERSION;
    if (VXManager* root = VXMANAGER().Get())
        if (ABTestingManager* ab = root->abTestingManager().Get())
            if (const std::string sample = ab->GetPlayerSample(); !sample.empty()) text += " (" + sample + ")";
    return text;
}

void SettingManager::ToggleSoundEffect() {
    if (VXManager* root = VXMANAGER().Get())
        if (VXDataManager* data = root->dataManager().Get()) data->ToggleSoundEffect();
}

void SettingManager::ToggleSoundMusic() {
    VXManager* root = VXMANAGER().Get();
    if (!root) return;
    if (VXDataManager* data = root->dataManager().Get()) data->ToggleSoundMusic();
    if (SoundManager* sound = root->soundManager().Get()) sound->CheckStartStopMusic();
}

void SettingManager::ToggleVibration() {
    VXManager* root = VXMANAGER().Get();
    if (!root) return;
    if (VXDataManager* data = root->dataManager().Get()) data->ToggleVibration();
    if (VibrationManager* vibration = root->vibrationManager().Get()) vibration->LightImpact(0.03f, "");
}

bool SettingManager::OnVersionTap() {
    const double now = GetTime().GameTime();
    const bool doubleTap = _versionLastClick >= 0.0 && now - _versionLastClick < VERSION_DOUBLE_TAP;
    _versionLastClick = now;
    return doubleTap;
}

}  // namespace Kestrune::GameUtils
