/*
 * Simulates an ad SDK with timers and random draws, reporting loads, displays, rewards, clicks,
 * revenue and closings through per-format events. Load starts a slot's timer, OnUpdate counts it
 * down and AnswerLoad settles it; Show moves a ready ad into _showing, which TickAd advances until
 * Close. The banner follows its own path through CreateBanner and TickBanner. Loads requested
 * before initialisation completes are kept, but their timers stand still until then. The overlay
 * mirrors this state and sends button taps back.
 */
#include "game/publisher/sim/SimulatedAdService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace Kestrune::GameUtils {
namespace {

// Keeps the ads' draws off the game's own random stream: showing an ad must not change how a level plays.
constexpr uint64_t kStreamSalt = 0xad5e11e5ull;

}  // namespace

const char* SimulatedAdService::FormatText(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    return "";
}

void SimulatedAdService::OnCreate() {
    ash::Application& app = GetScene()->GetApplication();
    // Derived from the run's seed, so the same seed and the same order of draws give the same ads.
    _random.Seed(GetRandom().Seed() ^ kStreamSalt);
    // Without a window nobody can press the close button, so a simulated viewer has to end the
    // ads.
    autoViewer = !app.IsRendering();
    if (ash::Resources* resources = ash::Resources::Of(app);
        resources && resources->Exists<AdSimulationSettings>(AdSimulationSettings::RESOURCE_NAME)) {
        if (auto loaded = resources->Load<AdSimulationSettings>(AdSimulationSettings::RESOURCE_NAME)) {
            settings = *loaded;
        } else {
            ASH_LOG_WARN("GameUtils", "[GameUtils - Ads] {} could not be read: the simulation keeps its defaults",
                         AdSimulationSettings::RESOURCE_NAME);
        }
    }
    // Must come before the subscriptions, because the overlay has no buttons until it is built.
    _overlay.Build(*GetScene(), &GetNode());
    _overlay.CloseButton()->onClick.Subscribe(this, [this] { CloseAd(); });
    _overlay.CardButton()->onClick.Subscribe(this, [this] { ClickAd(); });
}

void SimulatedAdService::Initialise(const AdSdkStart& start,
                                    std::function<void(const AdSdkConfiguration&)> onInitialised) {
    // _initIn is set while initialisation is pending, so a second call during or after it is
    // ignored and the first callback is kept.
    if (_initialised || _initIn) return;
    _start = start;
    _onInitialised = std::move(onInitialised);
    _initIn = settings.initSeconds;
}

void SimulatedAdService::ShowConsentFlowForExistingUser(std::function<void()> done) {
    ASH_LOG_INFO("GameUtils", "[GameUtils - Ads] consent flow shown (simulated: the earlier answers stand)");
    if (done) RunAfter(0.f, std::move(done), true);
}

void SimulatedAdService::ShowMediationDebugger() {
    ASH_LOG_INFO("GameUtils", "[GameUtils - Ads] mediation debugger: initialised={} country={} fill={}",
                 _initialised, settings.countryCode, settings.fillRate);
    for (const auto& [key, slot] : _slots)
        ASH_LOG_INFO("GameUtils", "[GameUtils - Ads]   {} '{}': {}", FormatText(key.first), key.second,
                     slot.ready ? "ready" : (slot.loadIn ? "loading" : "empty"));
}

AdInfo SimulatedAdService::DrawAd(AdFormat format, const std::string& unit) {
    AdInfo ad;
    ad.adUnitId = unit;
    ad.adFormat = FormatText(format);
    ad.networkName = NETWORK;
    ad.networkPlacement = fmt::format("sim-{}-placement", ad.adFormat);
    ad.placement = format == AdFormat::Banner ? "MY_BANNER_PLACEMENT" : "";
    ad.creativeId = fmt::format("sim-creative-{}", ++_creative);
    const double t = _random.Value();
    // A linear blend of the two bounds: with 0.00002 and 0.004, a draw of 0.5 gives 0.00201.
    ad.revenue = settings.minRevenue + (settings.maxRevenue - settings.minRevenue) * t;
    return ad;
}

void SimulatedAdService::Load(AdFormat format, const std::string& adUnitId) {
    // Banners load through CreateBanner instead, and TickBanner runs their timer.
    if (format == AdFormat::Banner || adUnitId.empty()) return;
    Slot& slot = SlotOf(format, adUnitId);
    if (slot.ready || slot.loadIn) return;  // one load at a time per unit, as the SDK does
    slot.loadIn = settings.loadSeconds;
}

bool SimulatedAdService::IsReady(AdFormat format, const std::string& adUnitId) const {
    // A unit that was never loaded is simply not ready, and asking about it adds no slot.
    auto it = _slots.find({format, adUnitId});
    return _initialised && it != _slots.end() && it->second.ready;
}

void SimulatedAdService::AnswerLoad(AdFormat format, const std::string& unit, Slot& slot) {
    // Cleared before the events, so a failure handler can call Load again at once; Load ignores a
    // slot whose timer is still set.
    slot.loadIn.reset();
    AdInfo ad = DrawAd(format, unit);
    if (_random.Value() < settings.fillRate) {
        slot.ready = true;
        slot.ad = ad;
        Events(format).onLoaded.Raise(unit, ad);
    } else {
        ASH_LOG_DEBUG("GameUtils", "[GameUtils - Ads] {} '{}': no fill", FormatText(format), unit);
        Events(format).onLoadFailed.Raise(unit, ad);
    }
}

void SimulatedAdService::Show(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner) return;
    Slot& slot = SlotOf(format, adUnitId);
    if (_showing) {
        // One ad at a time: the loaded one stays for later.
        Events(format).onDisplayFailed.Raise(adUnitId, slot.ad);
        return;
    }
    // The failure draw happens only for a ready ad on an initialised service. A failed show uses
    // the ad up, so the unit needs a new Load.
    if (!_initialised || !slot.ready || _random.Value() < settings.displayFailureRate) {
        slot.ready = false;
        Events(format).onDisplayFailed.Raise(adUnitId, slot.ad);
        return;
    }
    // Emptied before the events below, so a handler can already load the next ad for this unit
    // while this one plays.
    slot.ready = false;
    Showing showing;
    showing.format = format;
    showing.unit = adUnitId;
    showing.ad = slot.ad;
    showing.duration = format == AdFormat::Rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    // Both draws are made even when a real player is watching, so the random stream advances
    // equally with and without a window.
    showing.viewerSkips = _random.Value() < settings.skipRate;
    showing.viewerClicks = _random.Value() < settings.clickRate;
    // Set before the events, so a Show called from a handler meets the one-ad-at-a-time check.
    _showing = showing;
    _overlay.ShowAd(format == AdFormat::Rewarded ? "REWARDED VIDEO" : "INTERSTITIAL AD", NETWORK,
                    format == AdFormat::Rewarded);
    const AdInfo ad = showing.ad;
    Events(format).onDisplayed.Raise(adUnitId, ad);
    Events(format).onRevenuePaid.Raise(adUnitId, ad);
}

bool SimulatedAdService::CanCloseAd() const {
    // The shorter time wins: a 2-second ad with a 3-second button delay can be closed at 2
    // seconds, when it ends.
    return _showing && _showing->elapsed >= std::min(settings.closeButtonSeconds, _showing->duration);
}

float SimulatedAdService::AdRemaining() const {
    return _showing ? std::max(_showing->duration - _showing->elapsed, 0.f) : 0.f;
}

void SimulatedAdService::CloseAd() {
    if (CanCloseAd()) Close();
}

void SimulatedAdService::ClickAd() {
    if (!_showing) return;
    ASH_LOG_INFO("GameUtils", "[GameUtils - Ads] ad tapped (simulated: no store page to open)");
    Events(_showing->format).onClicked.Raise(_showing->unit, _showing->ad);
}

// Requires an ad in progress, which callers check first. The ad is copied and cleared before
// onHidden, so a handler may show the next one straight away.
void SimulatedAdService::Close() {
    const Showing closed = *_showing;
    _showing.reset();
    _overlay.HideAd();
    Events(closed.format).onHidden.Raise(closed.unit, closed.ad);
}

void SimulatedAdService::OnUpdate() {
    // The real clock: ads run on while the game clock is stopped for them.
    const float dt = GetTime().UnscaledDelta();
    if (_initIn && (*_initIn -= dt) <= 0.f) {
        _initIn.reset();
        // Set before the handler runs, so its calls meet an initialised service. Loads it starts
        // are already counted down in this same frame.
        _initialised = true;
        AdSdkConfiguration configuration;
        configuration.countryCode = settings.countryCode;
        configuration.consentGeography = settings.gdprRegion ? AdSdkConfiguration::ConsentGeography::Gdpr
                                                             : AdSdkConfiguration::ConsentGeography::Other;
        if (auto handler = std::move(_onInitialised)) handler(configuration);
    }
    if (!_initialised) return;
    for (auto& [key, slot] : _slots)
        if (key.first != AdFormat::Banner && slot.loadIn && (*slot.loadIn -= dt) <= 0.f)
            AnswerLoad(key.first, key.second, slot);
    TickBanner(dt);
    // Tested after the loads and the banner, so an ad shown from one of their handlers gets its
    // first tick in this frame.
    if (_showing) TickAd(dt);
}

void SimulatedAdService::TickAd(float dt) {
    Showing& ad = *_showing;
    const bool wasDone = ad.elapsed >= ad.duration;
    ad.elapsed += dt;
    const bool done = ad.elapsed >= ad.duration;
    // Comparing before and after pays the reward once, on the frame that crosses the end: with a
    // duration of 10, going from 9.98 to 10.01 pays, and later frames do not. In a window the
    // finished ad stays open until it is closed.
    if (done && !wasDone && ad.format == AdFormat::Rewarded) {
        ad.rewarded = true;
        Events(AdFormat::Rewarded).onRewardReceived.Raise(ad.unit, ad.ad);
    }
    _overlay.UpdateAd(ad.duration - ad.elapsed, ad.duration, CanCloseAd(), ad.rewarded);
    if (autoViewer) {
        if (ad.viewerClicks && ad.elapsed >= 1.f) {
            // Cleared first, so the simulated viewer taps an ad at most once.
            ad.viewerClicks = false;
            ClickAd();
            // A click handler may have ended the ad, and `ad` refers into _showing, so nothing
            // below may touch it then.
            if (!_showing) return;
        }
        // With the default times a skipping viewer leaves a rewarded video at 3 of its 10 seconds,
        // unpaid. Otherwise the ad closes at its end, after the reward was raised above.
        if ((ad.viewerSkips && CanCloseAd()) || done) Close();
        return;
    }
    ReadKeys();
}

void SimulatedAdService::ReadKeys() {
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    // Keys obey the same delay as the close button.
    if (!input || !CanCloseAd()) return;
    if (input->KeyPressed(ash::Key::Enter) || input->KeyPressed(ash::Key::Space) ||
        input->KeyPressed(ash::Key::Escape) || input->GamepadDown(ash::GamepadButton::B))
        Close();
}

void SimulatedAdService::CreateBanner(const std::string& adUnitId, const std::string& /*placement*/) {
    if (adUnitId.empty()) return;
    // Only the latest unit is ticked. Its load starts now, but the strip stays hidden until
    // ShowBanner.
    _bannerUnit = adUnitId;
    SlotOf(AdFormat::Banner, adUnitId).loadIn = settings.loadSeconds;
}

void SimulatedAdService::TickBanner(float dt) {
    if (_bannerUnit.empty()) return;
    Slot& slot = SlotOf(AdFormat::Banner, _bannerUnit);
    if (!slot.loadIn) {
        // A timer of 0 makes the next tick answer the load, so a refresh takes one more frame
        // rather than loadSeconds.
        if ((_bannerRefreshIn -= dt) <= 0.f) slot.loadIn = 0.f;  // refresh
        return;
    }
    if ((*slot.loadIn -= dt) > 0.f) return;
    slot.loadIn.reset();
    AdInfo ad = DrawAd(AdFormat::Banner, _bannerUnit);
    if (_random.Value() < settings.fillRate) {
        _bannerLoaded = true;
        _bannerRefreshIn = settings.bannerRefreshSeconds;
        Events(AdFormat::Banner).onLoaded.Raise(_bannerUnit, ad);
        // A banner loaded while hidden earns nothing.
        if (_bannerShown) Events(AdFormat::Banner).onRevenuePaid.Raise(_bannerUnit, ad);
    } else {
        // No fill means another try after twice the load time, 2 seconds by default. _bannerLoaded
        // is left alone, so an earlier banner stays up.
        _bannerRefreshIn = settings.loadSeconds * 2.f;
    }
    // Makes the strip appear when ShowBanner was called before the first load succeeded.
    _overlay.SetBanner(_bannerShown && _bannerLoaded, NETWORK);
}

void SimulatedAdService::ShowBanner(const std::string& adUnitId) {
    if (adUnitId != _bannerUnit) return;
    _bannerShown = true;
    _overlay.SetBanner(_bannerLoaded, NETWORK);
}

void SimulatedAdService::HideBanner(const std::string& adUnitId) {
    if (adUnitId != _bannerUnit) return;
    _bannerShown = false;
    _overlay.SetBanner(false, NETWORK);
}

}  // namespace Kestrune::GameUtils
