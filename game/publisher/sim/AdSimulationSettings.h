#pragma once
#include "engine/scene/ComponentTraits.h"

#include <string>
#include <string_view>

namespace Kestrune::GameUtils {

/// How the simulated ad service behaves: the optional resource "AdSimulation" overrides these defaults.
/// Times are seconds of real (unscaled) engine time, rates fractions of 1 drawn from the run's seed.
struct AdSimulationSettings {
    static constexpr std::string_view kTypeName = "AdSimulationSettings";
    static constexpr std::string_view kAssetType = "AdSimulation";
    static constexpr const char* RESOURCE_NAME = "AdSimulation";
    using Self = AdSimulationSettings;

    float initSeconds = 0.5f;
    float loadSeconds = 1.f;
    /// Share of loads that get an ad; the others fail with "no fill".
    float fillRate = 0.9f;
    /// Share of shows that fail to display.
    float displayFailureRate = 0.f;
    /// Headless only: share of ads the simulated viewer closes as soon as it can (a rewarded video closed
    /// that way pays nothing).
    float skipRate = 0.25f;
    /// Headless only: share of ads the simulated viewer taps.
    float clickRate = 0.1f;
    float interstitialSeconds = 5.f;
    float rewardedSeconds = 10.f;
    /// The close button appears this long after the ad appeared.
    float closeButtonSeconds = 3.f;
    float bannerRefreshSeconds = 30.f;
    /// Revenue of one impression, US dollars, drawn uniformly in [min, max].
    double minRevenue = 0.00002;
    double maxRevenue = 0.004;
    std::string countryCode = "US";
    /// The user is placed in the consent region (the privacy button then opens the consent flow).
    bool gdprRegion = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, initSeconds);
        ASH_FIELD(f, loadSeconds);
        ASH_FIELD(f, fillRate);
        ASH_FIELD(f, displayFailureRate);
        ASH_FIELD(f, skipRate);
        ASH_FIELD(f, clickRate);
        ASH_FIELD(f, interstitialSeconds);
        ASH_FIELD(f, rewardedSeconds);
        ASH_FIELD(f, closeButtonSeconds);
        ASH_FIELD(f, bannerRefreshSeconds);
        ASH_FIELD(f, minRevenue);
        ASH_FIELD(f, maxRevenue);
        ASH_FIELD(f, countryCode);
        ASH_FIELD(f, gdprRegion);
    }
};

}  // namespace Kestrune::GameUtils
