#pragma once
#include "engine/scene/ComponentTraits.h"
#include "game/base/GamePlatform.h"
#include "game/base/VXLogCategories.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {
class Resources;
}

namespace Kestrune::GameUtils {

/// The publisher layer's configuration: one authored data asset per game, the resource "VXConfigData".
/// Read-only at run time, except that store builds switch every diagnostic off at start-up. Secrets (the
/// social SDK's client token) are never authored in the file: they come from the environment.
struct VXConfig {
    static constexpr std::string_view kTypeName = "VXConfig";
    static constexpr std::string_view kAssetType = "VXConfig";
    using Self = VXConfig;

    /// The layer's version, shown in the settings and sent with analytics.
    static constexpr const char* VERSION = "1.45.2";
    /// Resource name of the asset.
    static constexpr const char* RESOURCE_NAME = "VXConfigData";
    /// Environment variable holding the social SDK's client token.
    static constexpr const char* SOCIAL_CLIENT_TOKEN_ENV = "KESTRUNE_SOCIAL_CLIENT_TOKEN";

    struct Notification {
        static constexpr std::string_view kTypeName = "VXConfig.Notification";
        using Self = Notification;

        std::string key;
        std::string title;
        std::string message;
        int minutes = 0;
        bool repeats = false;
        bool optionAlert = true;
        bool optionSound = true;
        bool optionBadge = true;
        int numberBadge = 0;

        template <class F>
        static void Reflect(F& f) {
            ASH_FIELD(f, key);
            ASH_FIELD(f, title);
            ASH_FIELD(f, message);
            ASH_FIELD(f, minutes);
            ASH_FIELD(f, repeats);
            ASH_FIELD(f, optionAlert);
            ASH_FIELD(f, optionSound);
            ASH_FIELD(f, optionBadge);
            ASH_FIELD(f, numberBadge);
        }
    };

    std::string gameVxId;
    bool Vibration = false;
    bool VibrationDebugLog = false;
    bool SoundEffect = false;
    bool SoundMusic = false;
    /// Music looped from the start of the run while music is offered and switched on; "" for none.
    std::string Music;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    std::vector<Notification> NotificationsAuto;
    /// Version prefix of A/B sample names; at least 1.
    int ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool RateBoxShow = false;
    bool UseBanners = true;
    bool UseBannersInEditor = true;
    bool TransparentBannerBackground = false;
    /// Minimum real time between interstitials, seconds.
    float InterstitialInterval = 20.f;
    bool rewardedResetDelay = false;
    VXLogCategories activeLogs = VXLogCategories::None;
    std::string Name;
    /// Social SDK application id; empty disables that SDK.
    std::string SocialAppId;
    /// Secret: only ever taken from the environment (see Resolve), never written in the asset.
    std::string SocialClientToken;
    std::string iosStoreId;
    /// The attribution service is active.
    bool MmpAttribution = true;
    std::string AdNetworkAndroidAppId;
    std::string AdNetworkIosAppId;
    std::string IosInterstitial, IosRewarded, IosBanner;
    /// Ad unit ids used on this platform; empty disables that format.
    std::string AndroidInterstitial, AndroidRewarded, AndroidBanner;
    std::string HeaderBiddingIosAppID, HeaderBiddingIosInterstitial, HeaderBiddingIosRewarded, HeaderBiddingIosBanner;
    std::string HeaderBiddingAndroidAppID, HeaderBiddingAndroidInterstitial, HeaderBiddingAndroidRewarded,
        HeaderBiddingAndroidBanner;
    /// Base addresses of the publisher's games API (each ends in "/v"): production, and the development
    /// server used by development builds.
    std::string serverUrlProd;
    std::string serverUrlDev = "http://127.0.0.1:3000/v";
    /// Development builds talk to serverUrlDev.
    bool serverDevMode = false;

    /// The device's unique identifier as the platform reports it.
    std::string deviceKey(const AppFacts& app) const;
    /// The application's bundle identifier.
    static std::string GetAndroidId(const AppFacts& app);

    /// Logs "[GameUtils][CONFIG]" followed directly by `msg`, as a warning.
    static void LogWarning(const std::string& msg);

    /// Loads "VXConfigData" through `resources`; code defaults (with a warning) when it is missing or
    /// unreadable. Then takes the secrets from the environment and registers them for masking in logs.
    static VXConfig Create(ash::Resources& resources);
    /// Fills the secrets from the environment; a secret found in the asset is dropped with a warning.
    void ResolveSecrets();

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, gameVxId);
        ASH_FIELD(f, Vibration);
        ASH_FIELD(f, VibrationDebugLog);
        ASH_FIELD(f, SoundEffect);
        ASH_FIELD(f, SoundMusic);
        ASH_FIELD(f, Music);
        ASH_FIELD(f, NotifAuthorizationAlert);
        ASH_FIELD(f, NotifAuthorizationBadge);
        ASH_FIELD(f, NotifAuthorizationSound);
        ASH_FIELD(f, NotificationsAuto);
        ASH_FIELD(f, ABVersion);
        ASH_FIELD(f, ABForcedSample);
        ASH_FIELD(f, ABSamples);
        ASH_FIELD(f, ABDebugLog);
        ASH_FIELD(f, RateBoxShow);
        ASH_FIELD(f, UseBanners);
        ASH_FIELD(f, UseBannersInEditor);
        ASH_FIELD(f, TransparentBannerBackground);
        ASH_FIELD(f, InterstitialInterval);
        ASH_FIELD(f, rewardedResetDelay);
        ASH_FIELD(f, activeLogs);
        ASH_FIELD(f, Name);
        ASH_FIELD(f, SocialAppId);
        ASH_FIELD(f, SocialClientToken);
        ASH_FIELD(f, iosStoreId);
        ASH_FIELD(f, MmpAttribution);
        ASH_FIELD(f, AdNetworkAndroidAppId);
        ASH_FIELD(f, AdNetworkIosAppId);
        ASH_FIELD(f, IosInterstitial);
        ASH_FIELD(f, IosRewarded);
        ASH_FIELD(f, IosBanner);
        ASH_FIELD(f, AndroidInterstitial);
        ASH_FIELD(f, AndroidRewarded);
        ASH_FIELD(f, AndroidBanner);
        ASH_FIELD(f, HeaderBiddingIosAppID);
        ASH_FIELD(f, HeaderBiddingIosInterstitial);
        ASH_FIELD(f, HeaderBiddingIosRewarded);
        ASH_FIELD(f, HeaderBiddingIosBanner);
        ASH_FIELD(f, HeaderBiddingAndroidAppID);
        ASH_FIELD(f, HeaderBiddingAndroidInterstitial);
        ASH_FIELD(f, HeaderBiddingAndroidRewarded);
        ASH_FIELD(f, HeaderBiddingAndroidBanner);
        ASH_FIELD(f, serverUrlProd);
        ASH_FIELD(f, serverUrlDev);
        ASH_FIELD(f, serverDevMode);
    }
};

}  // namespace Kestrune::GameUtils
