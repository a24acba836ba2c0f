#pragma once
// Managers of the publisher root whose work needs a platform connector that this build does not have yet
// (the social SDK, the consent panel, connectivity checks, notifications): each registers in the root so
// the layer's code can reach it, and offers what it can answer without the connector.
#include "game/publisher/BaseManager.h"

#include <string>

namespace Kestrune::GameUtils {

/// The social SDK connector; inactive while the configuration has no SocialAppId.
class SocialManager : public BaseManager {
    ASH_COMPONENT(SocialManager)
    static constexpr int kExecutionOrder = -15;

    bool IsEnabled() const;

protected:
    void OnCreate() override;
};

/// The consent panel. Until the panel exists, the choices kept in the publisher store stand.
class GdprManager : public BaseManager {
    ASH_COMPONENT(GdprManager)
    static constexpr int kExecutionOrder = -15;

protected:
    void OnCreate() override;
};

/// Connectivity checks; reports a connection until the platform check is wired.
class NoInternetManager : public BaseManager {
    ASH_COMPONENT(NoInternetManager)
    static constexpr int kExecutionOrder = -15;

    bool IsConnected() const { return true; }

protected:
    void OnCreate() override;
};

/// Local notifications.
class PushNotificationManager : public BaseManager {
    ASH_COMPONENT(PushNotificationManager)
    static constexpr int kExecutionOrder = -15;

    /// The permission status reported in analytics: "" on this platform.
    static std::string GetStatus() { return ""; }

protected:
    void OnCreate() override;
};

}  // namespace Kestrune::GameUtils
