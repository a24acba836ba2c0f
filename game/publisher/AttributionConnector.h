#pragma once
#include "game/publisher/AnalyticsRecords.h"
#include "game/publisher/AttributionSdk.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/RunOnly.h"

#include <map>
#include <memory>
#include <string>

namespace Kestrune::GameUtils {

/// The connector of the attribution service: connects once per run after the mediation SDK is up, forwards
/// events and the consent choice, and collects the install's attribution for the session record. Calls
/// before it connected do nothing.
class AttributionConnector : public MmpBaseManager {
    ASH_COMPONENT(AttributionConnector)

    static constexpr int kExecutionOrder = -14;
    /// Environment variable holding the service's API key (a secret: never in code or assets).
    static constexpr const char* API_KEY_ENV = "KESTRUNE_ATTRIBUTION_API_KEY";

    /// The API key from the environment; "" when unset or not 32 upper-case letters and digits.
    static std::string ApiKey();
    static bool IsValidApiKey(const std::string& key);

    /// Replaces the SDK (the simulated service by default).
    void SetSdkFactory(AttributionSdkFactory factory) { _factory = std::move(factory); }
    AttributionSdk* Sdk() const { return _sdk.get(); }
    bool IsConnected() const { return _sdk != nullptr; }

    void Init() override;
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;
    /// The interstitials watched as a 3-bit bucket (bits 0-2).
    int GetInters() const;
    /// The rewarded videos watched as a 3-bit bucket shifted into bits 3-5.
    int GetRewards() const;
    static int InterstitialBucket(int watched);
    static int RewardedBucket(int watched);
    void DeferredDeeplinkCallback(const std::map<std::string, std::string>& data);

    AttributionData attributionData;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;

private:
    AttributionSdkFactory _factory;
    RunOnly<AttributionSdk> _sdk;
    bool _missingKeyLogged = false;
};

}  // namespace Kestrune::GameUtils
