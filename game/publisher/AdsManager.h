#pragma once
#include "game/publisher/BaseManager.h"

#include <functional>
#include <string>

namespace Kestrune::GameUtils {

/// The game's ad formats. The mediation SDK is a platform connector that is not wired in this build, so no
/// ad is ever ready: interstitial requests continue at once (the caller's continuation runs immediately)
/// and rewarded requests answer "not rewarded" at once. The gate, the clock pause and the counters of an
/// ad on screen arrive with the SDK connector.
class AdsManager : public BaseManager {
    ASH_COMPONENT(AdsManager)

    static constexpr int kExecutionOrder = -10;
    /// Environment variable holding the mediation SDK's account key (a secret: never in code or assets).
    static constexpr const char* SDK_KEY_ENV = "KESTRUNE_MEDIATION_SDK_KEY";
    /// Environment variable overriding the privacy-policy address.
    static constexpr const char* DATA_PRIVACY_URL_ENV = "KESTRUNE_DATA_PRIVACY_URL";
    static constexpr const char* DEFAULT_DATA_PRIVACY_URL = "https://kestrune.example/privacy";

    enum class BooleanOverride : int32_t { NoOverride = 0, True = 1, False = 2 };

    bool isConsentFlowShown = false;
    int consentFlowStatus = 0;
    float delayInterstitialOverride = -1.f;
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;

    /// Shows an interstitial when one may be shown (never without the SDK) and calls `action` once it
    /// closed; otherwise calls `action` at once and returns false.
    bool ShowInterstitial(std::function<void()> action = {}, float delai = -1.f, bool force = false);
    /// Shows a rewarded video when one is ready; otherwise calls `callback(false)` at once and returns false.
    bool ShowRewarded(std::function<void(bool)> callback);
    /// Whether an interstitial or a rewarded video covers the screen (set by the SDK connector).
    bool IsInterstitialOrRewardedVisible() const { return _fullScreenAdVisible; }
    void SetFullScreenAdVisible(bool visible) { _fullScreenAdVisible = visible; }
    /// Whether a rewarded video is ready (never without the SDK connector).
    bool IsRewardBasedVideo() const { return false; }
    /// Whether an interstitial may be shown now (never without the SDK connector).
    bool IsInterstitial(bool /*force*/ = false) const { return false; }
    /// Whether the next interstitial request may show one (set by the first request of the run).
    bool CanDisplayInterstitial() const { return _canDisplayInterstitial; }
    void HideBanner(bool hide) { _bannerHide = hide; }
    bool IsBannerHidden() const { return _bannerHide; }
    /// Opens the privacy policy (logged headless: there is no browser to open).
    void DisplayGDPR();
    void TimeScaleOff();
    void TimeScaleOn();
    /// "" on this platform.
    static std::string GetAppTrackingStatus() { return ""; }
    static std::string DataPrivacyUrl();
    /// The account key from the environment, "" when not set (the SDK then stays off).
    static std::string SdkKey();

protected:
    void OnCreate() override;

private:
    bool _bannerHide = true;
    bool _fullScreenAdVisible = false;
    bool _canDisplayInterstitial = false;
    float _onDisplayTimeScale = 0.f;
};

}  // namespace Kestrune::GameUtils
