#include "game/publisher/RequestManager.h"

#include "game/base/GamePlatform.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void RequestManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetRequestManager(this);
}

std::string RequestManager::GetUrlEmptyStatic(const VXManager* root, const std::string& path, bool prod) {
    std::string base;
    if (root) base = (root->vxConfig.serverDevMode && !prod) ? root->vxConfig.serverUrlDev : root->vxConfig.serverUrlProd;
    return base + std::to_string(VERSION) + "/" + path;
}

std::string RequestManager::EscapeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string RequestManager::GetUrl(const std::string& path, const std::string& gets) const {
    return GetUrlEmpty(path) + "?" + "&game_key=" + EscapeQueryValue(GetGameKey()) +
           "&game_version=" + EscapeQueryValue(GetGameVersion()) +
           "&game_ab_testing=" + EscapeQueryValue(GetGameAbTesting()) +
           "&device_platform=" + std::to_string(GetDevicePlatform()) +
           "&device_key=" + EscapeQueryValue(GetDeviceKey()) +
           "&device_advertising_id=" + EscapeQueryValue(GetAdvertisingId()) + gets;
}

std::string RequestManager::GetGameKey() const { return VXMANAGER() != nullptr ? VXMANAGER()->vxConfig.gameVxId : ""; }
std::string RequestManager::GetGameVersion() const { return Platform().App().version; }

std::string RequestManager::GetGameAbTesting() const {
    VXManager* root = VXMANAGER().Get();
    ABTestingManager* ab = root ? root->abTestingManager().Get() : nullptr;
    return ab ? ab->GetPlayerSample() : "";
}

std::string RequestManager::GetDeviceKey() const { return VXMANAGER() != nullptr ? VXMANAGER()->vxConfig.deviceKey(Platform().App()) : ""; }

std::string RequestManager::GetAdvertisingId() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return data ? data->GetAdvertisingId() : "";
}

}  // namespace Kestrune::GameUtils
