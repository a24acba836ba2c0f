#pragma once
// Managers of the publisher root that have nothing to do on this platform: each registers in the root so
// the layer's code can reach it, and answers what it can without a platform service.
#include "game/publisher/BaseManager.h"

#include <string>

namespace Kestrune::GameUtils {

/// Connectivity checks: the desktop is taken to be connected.
class NoInternetManager : public BaseManager {
    ASH_COMPONENT(NoInternetManager)
    static constexpr int kExecutionOrder = -15;

    /// Called after every frame by the home menu while no ad is on screen; nothing to check here.
    void CheckInternet() {}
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
    void DeleteNotification(const std::string& /*key*/) {}

protected:
    void OnCreate() override;
};

}  // namespace Kestrune::GameUtils
