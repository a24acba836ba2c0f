#pragma once
#include "game/publisher/BaseManager.h"

#include <string>

namespace Kestrune::GameUtils {

/// Addresses of the publisher's games API. The base addresses are settings of the configuration (the
/// development one points at a server on the local machine); sending requests belongs to the HTTP layer.
class RequestManager : public BaseManager {
    ASH_COMPONENT(RequestManager)

    static constexpr int kExecutionOrder = -15;
    /// API version in every address.
    static constexpr int VERSION = 6;
    static constexpr int PLATFORM = 2;

    /// Base address + VERSION + "/" + path; the development base when the configuration's development mode
    /// is on and `prod` is false.
    std::string GetUrlEmptyStatic(const std::string& path, bool prod = false) const {
        return GetUrlEmptyStatic(VXMANAGER().Get(), path, prod);
    }
    /// The same for the session of `root` (the base address is empty without one).
    static std::string GetUrlEmptyStatic(const VXManager* root, const std::string& path, bool prod = false);
    std::string GetUrlEmpty(const std::string& path) const { return GetUrlEmptyStatic(path, false); }
    /// GetUrlEmpty(path) + "?&game_key=..." with the game, version, sample, platform, device and
    /// advertising id, each value escaped for a query string, then `gets`.
    std::string GetUrl(const std::string& path, const std::string& gets = "") const;

    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;
    int GetDevicePlatform() const { return PLATFORM; }
    std::string GetDeviceKey() const;
    std::string GetAdvertisingId() const;

    /// Escapes everything but unreserved characters (RFC 3986) as %XX.
    static std::string EscapeQueryValue(const std::string& value);

protected:
    void OnCreate() override;
};

}  // namespace Kestrune::GameUtils
