#pragma once
#include "game/publisher/AttributionSdk.h"

#include <vector>

namespace Kestrune::GameUtils {

/// An attribution service that lives in the process: it answers the deferred deep link one frame after
/// the request with the attribution it was given (an organic install by default) and keeps what it was
/// sent, so that a development build and the tests see the connector's traffic.
class SimulatedAttributionSdk final : public AttributionSdk {
public:
    explicit SimulatedAttributionSdk(std::map<std::string, std::string> attribution = DefaultAttribution());

    static std::map<std::string, std::string> DefaultAttribution();

    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    void Connect() override { connected = true; }
    void GetDeferredDeeplink(DeeplinkCallback callback) override;
    void SubscribeImpressionRevenues() override { revenuesSubscribed = true; }
    void SendEvent(const std::string& name) override;
    void OptIn() override { optedIn = true; }
    void OptOut() override { optedIn = false; }
    void Update() override;

    std::string customerUserId;
    bool connected = false;
    bool revenuesSubscribed = false;
    bool optedIn = true;
    /// Events received while connected, in order.
    std::vector<std::string> events;

private:
    std::map<std::string, std::string> _attribution;
    std::vector<DeeplinkCallback> _waiting;
};

}  // namespace Kestrune::GameUtils
