#pragma once
#include "game/publisher/BaseManager.h"
#include "game/publisher/ISocialSdk.h"

namespace Kestrune::GameUtils {

/// Starts the social SDK when the configuration has its application id; without one the SDK is never
/// started and its screen never touches the game clock.
class SocialManager : public BaseManager {
    ASH_COMPONENT(SocialManager)

public:
    static constexpr int kExecutionOrder = -15;

    /// The SDK; found among the components of the publisher root when it is created.
    ISocialSdk* sdk = nullptr;

    bool IsEnabled() const { return _isEnable; }
    void InitCallback();
    /// The SDK's screen covers the game (`gameShown` false) or uncovers it.
    void OnHideGame(bool gameShown);

protected:
    void OnCreate() override;

private:
    bool _isEnable = false;
};

}  // namespace Kestrune::GameUtils
