#include "game/publisher/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/publisher/VXManager.h"

#include <cstdlib>

namespace Kestrune::GameUtils {

void AdsManager::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    root->SetAdsManager(this);
    const std::string key = SdkKey();
    if (!key.empty()) ash::log::AddSecret(key);
}

std::string AdsManager::SdkKey() {
    const char* key = std::getenv(SDK_KEY_ENV);
    return key ? key : "";
}

std::string AdsManager::DataPrivacyUrl() {
    const char* url = std::getenv(DATA_PRIVACY_URL_ENV);
    return url && *url ? url : DEFAULT_DATA_PRIVACY_URL;
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float /*delai*/, bool /*force*/) {
    // No interstitial is ever loaded without the SDK connector: the request continues at once, and the
    // next one would be allowed (the first request of a run never shows an ad).
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
    // No video is ever ready without the SDK connector.
    if (callback) callback(false);
    return false;
}

void AdsManager::DisplayGDPR() {
    ASH_LOG_INFO("GameUtils", "[GameUtils] privacy policy: {}", DataPrivacyUrl());
}

void AdsManager::TimeScaleOff() {
    ash::Time& time = GetScene()->GetTime();
    _onDisplayTimeScale = time.TimeScale();
    time.SetTimeScale(0.f);
}

void AdsManager::TimeScaleOn() { GetScene()->GetTime().SetTimeScale(_onDisplayTimeScale); }

}  // namespace Kestrune::GameUtils
