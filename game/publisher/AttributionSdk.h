#pragma once
// What the attribution connector needs of an attribution service's SDK. The game has no store SDK on this
// platform: the simulated service stands in for it.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Kestrune::GameUtils {

class AttributionSdk {
public:
    using DeeplinkCallback = std::function<void(const std::map<std::string, std::string>&)>;
    virtual ~AttributionSdk() = default;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void Connect() = 0;
    /// The answer arrives later, on the main thread, through Update.
    virtual void GetDeferredDeeplink(DeeplinkCallback callback) = 0;
    /// Forwards the mediation network's impression revenues to the service from now on.
    virtual void SubscribeImpressionRevenues() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    /// Delivers the answers that arrived since the last call (once per frame).
    virtual void Update() = 0;
};

/// Gives the SDK instance for an API key.
using AttributionSdkFactory = std::function<std::unique_ptr<AttributionSdk>(const std::string& apiKey)>;

}  // namespace Kestrune::GameUtils
