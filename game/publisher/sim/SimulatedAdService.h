#pragma once
#include "engine/core/Random.h"
#include "engine/scene/Behaviour.h"
#include "game/publisher/IAdMediationSdk.h"
#include "game/publisher/sim/AdOverlayView.h"
#include "game/publisher/sim/AdSimulationSettings.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Kestrune::GameUtils {

/// The desktop stand-in for the ad-mediation SDK. Ads load after a delay with the configured fill rate,
/// show on the overlay and count down on the real engine clock (so they run while the game clock is
/// stopped). In a window the player closes them (mouse, Enter, Space or Escape); headless, a simulated
/// viewer closes each ad early or at its end, and sometimes taps it, as drawn from the run's seed, so a
/// headless run replays exactly.
class SimulatedAdService : public ash::Behaviour, public IAdMediationSdk {
    ASH_COMPONENT(SimulatedAdService)

public:
    static constexpr int kExecutionOrder = -15;
    static constexpr const char* NETWORK = "Simulated Exchange";

    AdSimulationSettings settings;
    /// The simulated viewer acts for the player (headless runs). Set at creation from whether the
    /// application renders.
    bool autoViewer = true;

    // IAdMediationSdk
    void Initialise(const AdSdkStart& start, std::function<void(const AdSdkConfiguration&)> onInitialised) override;
    bool IsInitialised() const override { return _initialised; }
    void SetAgeRestrictedUser(bool restricted) override { _ageRestricted = restricted; }
    void ShowConsentFlowForExistingUser(std::function<void()> done) override;
    void ShowMediationDebugger() override;
    void Load(AdFormat format, const std::string& adUnitId) override;
    bool IsReady(AdFormat format, const std::string& adUnitId) const override;
    void Show(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, const std::string& placement) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    AdFormatEvents& Events(AdFormat format) override { return _events[size_t(format)]; }

    /// The player's close (the close button, or a key): ignored until the ad may be closed.
    void CloseAd();
    /// The player's tap on the ad.
    void ClickAd();
    bool IsAdOnScreen() const { return _showing.has_value(); }
    bool CanCloseAd() const;
    /// Seconds the ad on screen still runs (0 when none).
    float AdRemaining() const;
    const AdSdkStart& StartSettings() const { return _start; }
    bool IsAgeRestrictedUser() const { return _ageRestricted; }
    const AdOverlayView& Overlay() const { return _overlay; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Slot {
        bool ready = false;
        std::optional<float> loadIn;  // seconds until a pending load answers
        AdInfo ad;
    };
    struct Showing {
        AdFormat format;
        std::string unit;
        AdInfo ad;
        float elapsed = 0.f;
        float duration = 0.f;
        bool rewarded = false;
        // The simulated viewer's plan for this ad.
        bool viewerSkips = false;
        bool viewerClicks = false;
    };

    static const char* FormatText(AdFormat format);
    Slot& SlotOf(AdFormat format, const std::string& unit) { return _slots[{format, unit}]; }
    AdInfo DrawAd(AdFormat format, const std::string& unit);
    void AnswerLoad(AdFormat format, const std::string& unit, Slot& slot);
    void TickAd(float dt);
    void TickBanner(float dt);
    void ReadKeys();
    void Close();

    AdSdkStart _start;
    std::function<void(const AdSdkConfiguration&)> _onInitialised;
    std::optional<float> _initIn;
    bool _initialised = false;
    bool _ageRestricted = true;
    ash::Random _random;
    std::array<AdFormatEvents, 3> _events;
    std::map<std::pair<AdFormat, std::string>, Slot> _slots;
    std::optional<Showing> _showing;
    uint64_t _creative = 0;
    // The banner.
    std::string _bannerUnit;
    bool _bannerShown = false;
    float _bannerRefreshIn = 0.f;
    bool _bannerLoaded = false;
    AdOverlayView _overlay;
};

}  // namespace Kestrune::GameUtils
