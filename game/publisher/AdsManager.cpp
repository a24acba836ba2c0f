/*
 * Runs interstitials, rewarded videos and the banner through one mediation SDK. OnCreate finds the
 * SDK, builds the overlay images and starts it; the SDK's answer leads to InitAds, which
 * subscribes the event handlers and requests the first loads. A show call stores the caller's
 * callback, and the SDK's events then stop and restart the clock, reload the format and hand the
 * callback its answer. Both full-screen formats share one saved time scale. Revenue events go to
 * the session data at once and to the impression report when large enough.
 */
#include "game/publisher/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/DesktopBrowser.h"
#include "game/publisher/ui/Widgets.h"

#include <cstdlib>

namespace Kestrune::GameUtils {
namespace {

// Between the game's panels and the ad service's own overlay.
constexpr int kOverlaySortOrder = 950;
// Lower than the overlay's 950, so the banner strip stays beneath the interstitial overlay.
constexpr int kBackdropSortOrder = 890;
constexpr float kBannerHeight = 150.f;

AnalyticsManager* Analytics(const BaseManager& from) {
    VXManager* root = from.VXMANAGER().Get();
    return root ? root->analyticsManager().Get() : nullptr;
}

VXDataManager* Store(const BaseManager& from) {
    VXManager* root = from.VXMANAGER().Get();
    return root ? root->dataManager().Get() : nullptr;
}

// Without an analytics manager the event is dropped silently. With one, AddEvent opens a session
// if none is open.
void Count(const BaseManager& from, const char* event) {
    if (AnalyticsManager* analytics = Analytics(from)) analytics->AddEvent(event);
}

}  // namespace

void AdsManager::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    root->SetAdsManager(this);
    // An SDK assigned beforehand is kept; otherwise the first component that implements the
    // interface is taken.
    if (!sdk) {
        for (size_t i = 0; i < GetNode().ComponentCount() && !sdk; ++i)
            sdk = dynamic_cast<IAdMediationSdk*>(GetNode().ComponentAt(i));
    }
    // Built before the early returns below, so the overlay and the backdrop exist even when no ads
    // are started.
    BuildImages();
    const VXConfig& config = root->vxConfig;
    // One configured format is enough to go on. InitInterstitial, InitRewarded and InitBanner each
    // check their own key and leave their format disabled when it is empty.
    if (config.AndroidInterstitial.empty() && config.AndroidRewarded.empty() && config.AndroidBanner.empty()) {
        VXConfig::LogWarning("[Ads] not init");
        return;
    }
    if (!sdk) {
        VXConfig::LogWarning("[Ads] no mediation SDK on this build");
        return;
    }
    InitMediation();
}

void AdsManager::BuildImages() {
    using ui::Layout;
    ash::Scene& scene = *GetScene();
    ash::Node* overlayCanvas = &ui::Canvas(scene, &GetNode(), "AdsOverlay", kOverlaySortOrder)->GetNode();
    _iInterstitial = ui::Image(scene, overlayCanvas, "iInterstitial", Layout::Fill(), glm::vec4(0.f, 0.f, 0.f, 0.85f));
    // A child of the overlay, so it appears and disappears with it; OnUpdate turns it only while
    // it is active in the hierarchy.
    _iLoader = ui::Image(scene, &_iInterstitial->GetNode(), "iLoader", Layout::At({0.5f, 0.5f}, {0.f, 0.f}, {160.f, 160.f}),
                         glm::vec4(1.f, 1.f, 1.f, 0.9f), false);
    ash::Node* backdropCanvas = &ui::Canvas(scene, &GetNode(), "AdsBannerBackdrop", kBackdropSortOrder)->GetNode();
    _iBanner = ui::Image(scene, backdropCanvas, "iBanner",
                         Layout{{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, kBannerHeight}}, glm::vec4(1.f));
    _iInterstitial->GetNode().SetActive(false);
    _iBanner->GetNode().SetActive(false);
}

std::string AdsManager::SdkKey() {
    const char* key = std::getenv(SDK_KEY_ENV);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    return key ? key : "";
}

std::string AdsManager::DataPrivacyUrl() {
    const char* url = std::getenv(DATA_PRIVACY_URL_ENV);
    // A variable that is set but empty counts as unset and gives the default address.
    return url && *url ? url : DEFAULT_DATA_PRIVACY_URL;
}

std::string AdsManager::GetInterstitialKey() const { return VXMANAGER() ? VXMANAGER()->vxConfig.AndroidInterstitial : ""; }
std::string AdsManager::GetRewardedKey() const { return VXMANAGER() ? VXMANAGER()->vxConfig.AndroidRewarded : ""; }
std::string AdsManager::GetBannerKey() const { return VXMANAGER() ? VXMANAGER()->vxConfig.AndroidBanner : ""; }

// Needs the root and `sdk` to exist; OnCreate checks both before calling.
void AdsManager::InitMediation() {
    const VXConfig& config = VXMANAGER()->vxConfig;
    AdSdkStart start;
    start.sdkKey = SdkKey();
    // Registered with the log before the key reaches the SDK, whose verbose logging may be
    // switched on just below.
    if (!start.sdkKey.empty()) ash::log::AddSecret(start.sdkKey);
    start.userId = config.deviceKey(Platform().App());
    start.verboseLogging = HasFlag(config.activeLogs, VXLogCategories::MediationVerbose);
    // The answer may arrive after this component is gone, so the handler holds a reference and
    // tests it rather than using `this`.
    ash::Ref<AdsManager> self = this;
    sdk->Initialise(start, [self](const AdSdkConfiguration& configuration) {
        if (AdsManager* ads = self.Get()) ads->OnSdkInitializedEvent(configuration);
    });
}

// The order matters. The configuration is kept first because the revenue handlers read its country
// code, and the age flag is set before InitAds because that requests the first ads.
void AdsManager::OnSdkInitializedEvent(const AdSdkConfiguration& configuration) {
    _sdkConfiguration = configuration;
    if (VXManager* root = VXMANAGER().Get())
        if (MmpManager* mmp = root->mmpManager().Get()) mmp->Init();
    sdk->SetAgeRestrictedUser(false);
    InitAds();
}

void AdsManager::InitAds() {
    // Read before any revenue handler is subscribed: OnAdRevenuePaidEventAppAnalytics writes the
    // whole map back, so starting from an empty one would replace the amounts held back earlier.
    if (VXDataManager* data = Store(*this)) _tooSmallRevenuesQM = data->GetQuillmereRevenue();
    if (VXMANAGER()->vxConfig.UseBanners) InitBanner();
    InitInterstitial();
    InitRewarded();
}

float AdsManager::GetInterstitialDelay() const {
    // A negative override, the default, means none. Zero is a real override and removes the wait.
    if (delayInterstitialOverride >= 0.f) return delayInterstitialOverride;
    return VXMANAGER() ? VXMANAGER()->vxConfig.InterstitialInterval : 20.f;
}

// Serves only the two full-screen formats, since everything but Interstitial loads the rewarded
// key. The wait runs on the game clock, so it stands still while an ad has stopped that clock. A
// retry that fails raises onLoadFailed again and so schedules the next.
void AdsManager::ReloadLater(AdFormat format) {
    ash::Ref<AdsManager> self = this;
    RunAfter(RELOAD_DELAY, [self, format] {
        AdsManager* ads = self.Get();
        if (!ads) return;
        ads->sdk->Load(format, format == AdFormat::Interstitial ? ads->GetInterstitialKey() : ads->GetRewardedKey());
    });
}

// Every pause must be followed by its own ResumeAfterAd before the next one. Pausing at scale 1
// saves 1 and sets 0; a second pause would save that 0, and resuming would then leave the game
// stopped.
void AdsManager::PauseForAd() {
    ash::Time& time = GetScene()->GetTime();
    _onDisplayTimeScale = time.TimeScale();
    time.SetTimeScale(0.f);
}

void AdsManager::ResumeAfterAd() { GetScene()->GetTime().SetTimeScale(_onDisplayTimeScale); }

void AdsManager::SetMusicPaused(bool paused) {
    VXManager* root = VXMANAGER().Get();
    SoundManager* sound = root ? root->soundManager().Get() : nullptr;
    if (!sound) return;
    if (paused) {
        sound->PauseMusic();
    } else {
        sound->UnPauseMusic();
    }
}

// Records the payment in the list of its format in the current session, however small it is. Only
// the impression report called at the end holds small amounts back. The country stays empty until
// the SDK has delivered its configuration.
void AdsManager::AppendRevenue(AdFormat format, const AdInfo& ad) {
    if (AnalyticsManager* analytics = Analytics(*this)) {
        AdData data;
        data.revenue = float(ad.revenue);
        data.country_code = _sdkConfiguration ? _sdkConfiguration->countryCode : "";
        data.network_name = ad.networkName;
        data.ad_unit_id = ad.adUnitId;
        data.network_placement = ad.networkPlacement;
        data.placement = ad.placement;
        data.creative_id = ad.creativeId;
        SessionData& session = analytics->GetSession();
        (format == AdFormat::Interstitial ? session.ads_interstitial
         : format == AdFormat::Rewarded   ? session.ads_rewarded
                                          : session.ads_banner)
            .push_back(std::move(data));
    }
    OnAdRevenuePaidEventAppAnalytics(ad);
}

void AdsManager::InitInterstitial() {
    const std::string unit = GetInterstitialKey();
    if (unit.empty()) return;
    _isEnableInterstitial = true;
    // The wait starts at its full length, so an unforced interstitial cannot show until one
    // interval after the ads are initialised.
    _delayInterstitial = GetInterstitialDelay();
    AdFormatEvents& events = sdk->Events(AdFormat::Interstitial);
    events.onLoadFailed.Subscribe(this, [this](const std::string&, const AdInfo&) { ReloadLater(AdFormat::Interstitial); });
    // The clock is not resumed here, because only onDisplayed stops it and a failed display never
    // got that far.
    events.onDisplayFailed.Subscribe(this, [this](const std::string& u, const AdInfo&) {
        sdk->Load(AdFormat::Interstitial, u);
        // The caller is waiting to continue (the play button, the next level): a failed display must not
        // leave it stuck behind the overlay with the music off.
        SetMusicPaused(false);
        _iInterstitial->GetNode().SetActive(false);
        // Moved into a local before the call, so an action that asks for another interstitial can
        // store its own follow-up without replacing the function that is running.
        if (auto action = std::move(aInterstitial)) action();
    });
    events.onDisplayed.Subscribe(this, [this](const std::string&, const AdInfo&) {
        // AnalyticsManager reads this flag to count the frames under an ad apart from the others.
        _interstitialVisible = true;
        PauseForAd();
        Count(*this, "interstitial_show");
        if (VXDataManager* data = Store(*this)) data->IncrementInterstitialsNb();
    });
    events.onHidden.Subscribe(this, [this](const std::string& u, const AdInfo&) {
        _interstitialVisible = false;
        // The clock and the music are restored and the overlay is hidden before the action runs,
        // so the caller continues in a running game.
        ResumeAfterAd();
        sdk->Load(AdFormat::Interstitial, u);
        SetMusicPaused(false);
        _iInterstitial->GetNode().SetActive(false);
        if (auto action = std::move(aInterstitial)) action();
        // The interval counts from the closing of the ad, not from its opening.
        _delayInterstitial = GetInterstitialDelay();
    });
    events.onClicked.Subscribe(this, [this](const std::string&, const AdInfo&) { Count(*this, "interstitial_click"); });
    events.onRevenuePaid.Subscribe(this, [this](const std::string&, const AdInfo& ad) { AppendRevenue(AdFormat::Interstitial, ad); });
    sdk->Load(AdFormat::Interstitial, unit);
}

void AdsManager::InitRewarded() {
    const std::string unit = GetRewardedKey();
    if (unit.empty()) return;
    _isEnableRewarded = true;
    AdFormatEvents& events = sdk->Events(AdFormat::Rewarded);
    // Only raises a flag. The caller hears the result in onHidden, once the video has left the
    // screen.
    events.onRewardReceived.Subscribe(this, [this](const std::string&, const AdInfo&) { _finishRewarded = true; });
    events.onLoadFailed.Subscribe(this, [this](const std::string&, const AdInfo&) { ReloadLater(AdFormat::Rewarded); });
    events.onDisplayFailed.Subscribe(this, [this](const std::string& u, const AdInfo&) {
        sdk->Load(AdFormat::Rewarded, u);
        // As for interstitials: the caller hears "no reward" rather than nothing at all.
        SetMusicPaused(false);
        if (auto callback = std::move(aRewarded)) callback(false);
    });
    events.onDisplayed.Subscribe(this, [this](const std::string&, const AdInfo&) {
        _rewardedVisible = true;
        PauseForAd();
        Count(*this, "rewarded_show");
        if (VXDataManager* data = Store(*this)) data->IncrementRewardedsNb();
    });
    events.onHidden.Subscribe(this, [this](const std::string& u, const AdInfo&) {
        _rewardedVisible = false;
        ResumeAfterAd();
        sdk->Load(AdFormat::Rewarded, u);
        SetMusicPaused(false);
        // True only if the reward event came since ShowRewarded cleared the flag; a video closed
        // early gives false.
        if (auto callback = std::move(aRewarded)) callback(_finishRewarded);
        const bool configured = VXMANAGER() && VXMANAGER()->vxConfig.rewardedResetDelay;
        // The override wins over the configuration, and NoOverride follows it. Configured on with
        // override False leaves the interstitial wait alone; configured off with override True
        // restarts it.
        if ((configured && rewardedResetDelayOverride != BooleanOverride::False) ||
            (!configured && rewardedResetDelayOverride == BooleanOverride::True))
            _delayInterstitial = GetInterstitialDelay();
    });
    events.onClicked.Subscribe(this, [this](const std::string&, const AdInfo&) { Count(*this, "rewarded_click"); });
    events.onRevenuePaid.Subscribe(this, [this](const std::string&, const AdInfo& ad) { AppendRevenue(AdFormat::Rewarded, ad); });
    sdk->Load(AdFormat::Rewarded, unit);
}

void AdsManager::InitBanner() {
    SetBannerTransparency();
    const bool transparent = VXMANAGER()->vxConfig.TransparentBannerBackground;
    _iBanner->color = transparent ? glm::vec4(0.f) : glm::vec4(1.f);
    const std::string unit = GetBannerKey();
    if (unit.empty()) return;
    _isEnableBanner = true;
    sdk->CreateBanner(unit, BANNER_PLACEMENT);
    AdFormatEvents& events = sdk->Events(AdFormat::Banner);
    events.onClicked.Subscribe(this, [this](const std::string&, const AdInfo&) { Count(*this, "banner_click"); });
    // Counted on each load of the banner, not on a display event as for the other two formats.
    events.onLoaded.Subscribe(this, [this](const std::string&, const AdInfo&) { Count(*this, "banner_show"); });
    events.onRevenuePaid.Subscribe(this, [this](const std::string&, const AdInfo& ad) { AppendRevenue(AdFormat::Banner, ad); });
    // Comes last, because HideBanner does nothing but warn until _isEnableBanner is set, and the
    // banner must have been created before it is shown.
    HideBanner(false);
}

// The override wins over the configuration: configured transparent with override False gives
// opaque white. Does nothing before the backdrop exists, so SetBannerTransparencyOverride may be
// called early and keeps its value.
void AdsManager::SetBannerTransparency() {
    if (!_iBanner || !VXMANAGER()) return;
    const bool configured = VXMANAGER()->vxConfig.TransparentBannerBackground;
    const bool transparent = configured ? _bannerTransparencyOverride != BooleanOverride::False
                                        : _bannerTransparencyOverride == BooleanOverride::True;
    _iBanner->color = transparent ? glm::vec4(0.f) : glm::vec4(1.f);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    SetBannerTransparency();
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        VXConfig::LogWarning("[Ads] not init");
        return;
    }
    // Changed only once the banner is enabled; a call refused above leaves the earlier state.
    _bannerHide = hide;
    if (hide) {
        sdk->HideBanner(GetBannerKey());
    } else {
        sdk->ShowBanner(GetBannerKey());
    }
    _iBanner->GetNode().SetActive(!hide);
}

bool AdsManager::IsRewardBasedVideo() const {
    return _isEnableRewarded && sdk && sdk->IsReady(AdFormat::Rewarded, GetRewardedKey());
}

// `force` skips the interval and nothing else. With 12 seconds left a plain request is refused and
// a forced one passes, but only if a first request has armed the gate, the format is enabled and
// an ad is ready.
bool AdsManager::IsInterstitial(bool force) const {
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0.f || force) && sdk &&
           sdk->IsReady(AdFormat::Interstitial, GetInterstitialKey());
}

// `delai` has three cases: negative shows the ad at once without the overlay, zero raises the
// overlay and shows at once, and a positive value raises the overlay and shows the ad after that
// many seconds. When refused, the action runs before this method returns, so callers must be ready
// for it to happen inside the call.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    if (!IsInterstitial(force)) {
        // The first request of a run never shows an ad; it arms the later ones.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    if (delai >= 0.f) _iInterstitial->GetNode().SetActive(true);
    SetMusicPaused(true);
    // Stored before the SDK is asked to show, so it is in place whenever the closing or failure
    // event comes.
    aInterstitial = std::move(action);
    if (delai <= 0.f) {
        sdk->Show(AdFormat::Interstitial, GetInterstitialKey());
    } else {
        ash::Ref<AdsManager> self = this;
        RunAfter(delai, [self] {
            if (AdsManager* ads = self.Get()) ads->sdk->Show(AdFormat::Interstitial, ads->GetInterstitialKey());
        });
    }
    return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
    if (!IsRewardBasedVideo()) {
        // Answered at once, and not stored: the caller of a video still on screen keeps its answer.
        if (callback) callback(false);
        return false;
    }
    aRewarded = std::move(callback);
    SetMusicPaused(true);
    // Cleared before each show, or the reward of an earlier video would count for this one.
    _finishRewarded = false;
    sdk->Show(AdFormat::Rewarded, GetRewardedKey());
    return true;
}

void AdsManager::OnUpdate() {
    // Uses unscaled time, so the interval also runs down while the game is paused. The last step
    // may end a little below zero, which is why the gate tests for zero or less.
    if (_delayInterstitial > 0.f) _delayInterstitial -= GetTime().UnscaledDelta();
    if (_iLoader && _iLoader->GetNode().ActiveInHierarchy()) {
        ash::Node& loader = _iLoader->GetNode();
        const glm::vec3 angles = loader.LocalEulerAngles();
        // Uses the scaled delta, so the loader stops with the game clock. At 60 frames a second
        // and normal speed it turns -270 / 60 = -4.5 degrees a frame.
        loader.SetLocalEulerAngles({angles.x, angles.y, angles.z + LOADER_SPEED * GetTime().Delta()});
    }
}

// Adds small payments up per format, network and country until they reach MIN_REPORTED_REVENUE.
// Three payments of 0.00004 under one key are held as 0.00004, then 0.00008, and the third makes
// 0.00012, which is reported as one impression and clears the entry. A payment that is large
// enough by itself, with nothing held, is reported directly.
void AdsManager::OnAdRevenuePaidEventAppAnalytics(const AdInfo& ad) {
    const std::string country = _sdkConfiguration ? _sdkConfiguration->countryCode : "";
    const std::string key = ad.adFormat + ad.networkName + country;
    double revenue = ad.revenue;
    VXDataManager* data = Store(*this);
    if (auto it = _tooSmallRevenuesQM.find(key); it != _tooSmallRevenuesQM.end()) {
        revenue += it->second;
        if (revenue >= MIN_REPORTED_REVENUE) {
            _tooSmallRevenuesQM.erase(it);
        } else {
            it->second = revenue;
            // Saved after each change, so that InitAds can read the held amounts back on a later
            // start.
            if (data) data->SetQuillmereRevenue(_tooSmallRevenuesQM);
            return;
        }
    } else if (revenue < MIN_REPORTED_REVENUE) {
        _tooSmallRevenuesQM[key] = revenue;
        if (data) data->SetQuillmereRevenue(_tooSmallRevenuesQM);
        return;
    }
    if (VXManager* root = VXMANAGER().Get())
        if (AppAnalyticsManager* app = root->appAnalyticsManager().Get())
            app->LogEvent("ad_impression", {{"ad_platform", std::string(AD_PLATFORM)},
                                            {"ad_source", ad.networkName},
                                            {"ad_unit_name", ad.adUnitId},
                                            {"ad_format", ad.adFormat},
                                            {"value", revenue},
                                            {"currency", std::string("USD")}});
    // Saves the map without the entry just reported; otherwise the same amount would be loaded and
    // counted again.
    if (data) data->SetQuillmereRevenue(_tooSmallRevenuesQM);
}

void AdsManager::DisplayGDPR() {
    // Until the SDK has answered, the region is unknown and the privacy page opens instead.
    if (sdk && _sdkConfiguration &&
        _sdkConfiguration->consentGeography == AdSdkConfiguration::ConsentGeography::Gdpr) {
        sdk->ShowConsentFlowForExistingUser([] {});
        return;
    }
    OpenWebAddress(GetScene()->GetApplication(), DataPrivacyUrl());
}

// Uses the same saved scale as the ad handlers, so the pairing rule of PauseForAd holds across
// both.
void AdsManager::TimeScaleOff() { PauseForAd(); }

void AdsManager::TimeScaleOn() { ResumeAfterAd(); }

}  // namespace Kestrune::GameUtils
