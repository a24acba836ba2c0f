#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIImage.h"
#include "game/publisher/BaseManager.h"
#include "game/publisher/IAdMediationSdk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Kestrune::GameUtils {

/// The game's three ad formats on top of the mediation SDK: interstitials between screens (never on the
/// first request of a run, and at most once per configured interval of real time), rewarded videos that
/// tell their caller whether the reward was earned, and a banner. While an ad covers the screen the game
/// clock stands still and the music pauses. Every display, click and revenue is counted for analytics.
class AdsManager : public BaseManager {
    ASH_COMPONENT(AdsManager)

    static constexpr int kExecutionOrder = -10;
    /// Environment variable holding the mediation SDK's account key (a secret: never in code or assets).
    static constexpr const char* SDK_KEY_ENV = "KESTRUNE_MEDIATION_SDK_KEY";
    /// Environment variable overriding the privacy-policy address.
    static constexpr const char* DATA_PRIVACY_URL_ENV = "KESTRUNE_DATA_PRIVACY_URL";
    static constexpr const char* DEFAULT_DATA_PRIVACY_URL = "https://kestrune.example/privacy";
    static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";
    /// The mediation's name, reported as "ad_platform" with every impression.
    static constexpr const char* AD_PLATFORM = "Mediation";
    /// Revenues below this (US dollars) are held back until their sum per format, network and country
    /// reaches it.
    static constexpr double MIN_REPORTED_REVENUE = 0.0001;
    /// Game-clock seconds before a failed load is tried again.
    static constexpr float RELOAD_DELAY = 2.f;
    /// Degrees per second of game clock the loader turns.
    static constexpr float LOADER_SPEED = -270.f;

    enum class BooleanOverride : int32_t { NoOverride = 0, True = 1, False = 2 };

    bool isConsentFlowShown = false;
    int consentFlowStatus = 0;
    float delayInterstitialOverride = -1.f;
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
    /// The SDK; found among the components of the publisher root when it is created.
    IAdMediationSdk* sdk = nullptr;

    /// Shows an interstitial when one may be shown and calls `action` once it closed; with `delai` ≥ 0 an
    /// overlay covers the screen first and the ad follows `delai` seconds of game clock later. When no
    /// interstitial may be shown, calls `action` at once and returns false.
    bool ShowInterstitial(std::function<void()> action = {}, float delai = -1.f, bool force = false);
    /// Shows a rewarded video when one is ready and calls `callback` once it closed, with true exactly when
    /// it was watched to its end; otherwise calls `callback(false)` at once and returns false.
    bool ShowRewarded(std::function<void(bool)> callback);
    bool IsInterstitialOrRewardedVisible() const { return _interstitialVisible || _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    bool rewardedVisible() const { return _rewardedVisible; }
    bool IsRewardBasedVideo() const;
    /// The interstitial gate: armed by a first refused request, format enabled, interval over (or `force`),
    /// and an ad ready.
    bool IsInterstitial(bool force = false) const;
    /// Whether the next interstitial request may show one (set by the first request of the run).
    bool CanDisplayInterstitial() const { return _canDisplayInterstitial; }
    /// Real seconds left before an interstitial may show.
    float delayInterstitial() const { return _delayInterstitial; }
    float GetInterstitialDelay() const;

    void HideBanner(bool hide);
    bool IsBannerHidden() const { return _bannerHide; }
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    /// Also applies the backdrop colour at once.
    void SetBannerTransparencyOverride(BooleanOverride value);
    /// The backdrop behind the banner (none before the ad layer is created).
    const ash::UIImage* BannerBackdrop() const { return _iBanner.Get(); }
    const ash::UIImage* InterstitialOverlay() const { return _iInterstitial.Get(); }

    /// The privacy button: the consent flow for users in the consent region, else the privacy policy.
    void DisplayGDPR();
    void TimeScaleOff();
    void TimeScaleOn();
    /// "" on this platform.
    static std::string GetAppTrackingStatus() { return ""; }
    static std::string DataPrivacyUrl();
    /// The account key from the environment, "" when not set.
    static std::string SdkKey();

    const std::optional<AdSdkConfiguration>& SdkConfiguration() const { return _sdkConfiguration; }
    /// Revenues held back, by format + network + country.
    const std::map<std::string, double>& TooSmallRevenues() const { return _tooSmallRevenuesQM; }

    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;

    /// The impression report of one revenue event (any format).
    void OnAdRevenuePaidEventAppAnalytics(const AdInfo& ad);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void BuildImages();
    void InitMediation();
    void OnSdkInitializedEvent(const AdSdkConfiguration& configuration);
    void InitAds();
    void InitInterstitial();
    void InitRewarded();
    void InitBanner();
    void SetBannerTransparency();
    void ReloadLater(AdFormat format);
    void PauseForAd();
    void ResumeAfterAd();
    void SetMusicPaused(bool paused);
    void AppendRevenue(AdFormat format, const AdInfo& ad);

    ash::Ref<ash::UIImage> _iInterstitial;
    ash::Ref<ash::UIImage> _iLoader;
    ash::Ref<ash::UIImage> _iBanner;
    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    std::function<void(bool)> aRewarded;
    std::function<void()> aInterstitial;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.f;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _bannerHide = true;
    bool _canDisplayInterstitial = false;
    std::optional<AdSdkConfiguration> _sdkConfiguration;
    float _onDisplayTimeScale = 0.f;
    std::map<std::string, double> _tooSmallRevenuesQM;
};

}  // namespace Kestrune::GameUtils
