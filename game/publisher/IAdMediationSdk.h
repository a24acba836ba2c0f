#pragma once
// The ad-mediation SDK as the publisher layer uses it. A phone build binds the real SDK behind this
// interface; the desktop build binds the simulated service (sim/SimulatedAdService). Everything is called,
// and every event is raised, on the main thread.
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Kestrune::GameUtils {

enum class AdFormat { Interstitial, Rewarded, Banner };

/// What the SDK tells about one ad.
struct AdInfo {
    std::string adUnitId;
    /// "INTER", "REWARDED" or "BANNER".
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeId;
    /// US dollars.
    double revenue = 0.0;
};

/// The SDK's answer to its initialisation.
struct AdSdkConfiguration {
    enum class ConsentGeography { Unknown, Gdpr, Other };
    /// Two-letter country code of the user ("" when unknown).
    std::string countryCode;
    ConsentGeography consentGeography = ConsentGeography::Unknown;
};

/// What the layer hands the SDK when it starts it.
struct AdSdkStart {
    std::string sdkKey;
    std::string userId;
    bool verboseLogging = false;
};

/// The events of one ad format; each carries the unit id and the ad's information.
struct AdFormatEvents {
    ash::Event<const std::string&, const AdInfo&> onLoaded;
    ash::Event<const std::string&, const AdInfo&> onLoadFailed;
    ash::Event<const std::string&, const AdInfo&> onDisplayFailed;
    ash::Event<const std::string&, const AdInfo&> onDisplayed;
    ash::Event<const std::string&, const AdInfo&> onHidden;
    ash::Event<const std::string&, const AdInfo&> onClicked;
    ash::Event<const std::string&, const AdInfo&> onRevenuePaid;
    /// Rewarded videos only: raised before onHidden when the video was watched to its end.
    ash::Event<const std::string&, const AdInfo&> onRewardReceived;
};

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    /// Starts the SDK; `onInitialised` is called once, later, with the configuration.
    virtual void Initialise(const AdSdkStart& start, std::function<void(const AdSdkConfiguration&)> onInitialised) = 0;
    virtual bool IsInitialised() const = 0;
    virtual void SetAgeRestrictedUser(bool restricted) = 0;
    /// The consent-management flow for a user who already answered once; `done` runs when it closes.
    virtual void ShowConsentFlowForExistingUser(std::function<void()> done) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
    /// Interstitials and rewarded videos: shows the loaded ad (or raises onDisplayFailed).
    virtual void Show(AdFormat format, const std::string& adUnitId) = 0;

    /// Banners: created at the bottom centre of the screen under `placement`, loaded and refreshed by the SDK.
    virtual void CreateBanner(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual AdFormatEvents& Events(AdFormat format) = 0;
};

}  // namespace Kestrune::GameUtils
