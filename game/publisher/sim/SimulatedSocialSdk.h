#pragma once
#include "engine/scene/Behaviour.h"
#include "game/publisher/ISocialSdk.h"

namespace Kestrune::GameUtils {

/// The desktop stand-in for the social SDK: initialises on the next frame and counts activations. Its own
/// screen can be opened and closed by code (tests), which runs the hide handler as the real one would.
class SimulatedSocialSdk : public ash::Behaviour, public ISocialSdk {
    ASH_COMPONENT(SimulatedSocialSdk)

public:
    static constexpr int kExecutionOrder = -16;

    bool IsInitialized() const override { return _initialized; }
    void Init(const SocialSdkSettings& settings, std::function<void(bool)> onHide,
              std::function<void()> onInitialised) override;
    void ActivateApp() override { ++_activations; }

    int InitCount() const { return _inits; }
    int Activations() const { return _activations; }
    /// Covers the game with the SDK's screen, or uncovers it.
    void SetScreenShown(bool shown);

private:
    bool _initialized = false;
    int _inits = 0;
    int _activations = 0;
    std::function<void(bool)> _onHide;
};

}  // namespace Kestrune::GameUtils
