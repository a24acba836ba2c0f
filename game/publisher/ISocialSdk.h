#pragma once
// The social SDK as the publisher layer starts it. A phone build binds the real SDK; the desktop binds
// sim/SimulatedSocialSdk. Callbacks arrive on the main thread.
#include <functional>
#include <string>

namespace Kestrune::GameUtils {

struct SocialSdkSettings {
    std::string appId;
    std::string clientToken;
    std::string locale = "en_US";
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// `onHide(shown)` is called when the SDK's own screen covers the game (false) and when the game is
    /// shown again (true); `onInitialised` once the SDK started (or failed to).
    virtual void Init(const SocialSdkSettings& settings, std::function<void(bool)> onHide,
                      std::function<void()> onInitialised) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Kestrune::GameUtils
