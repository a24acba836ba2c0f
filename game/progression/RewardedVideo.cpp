/*
 * Forwards a video request to the ads manager; without one, the callback receives false before the
 * function returns, so callers must set their own state first.
 */
#include "game/progression/RewardedVideo.h"

#include "game/base/VXBehaviour.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

bool RequestRewardedVideo(const VXBehaviour& from, std::function<void(bool)> callback) {
    GameUtils::VXManager* vx = from.VXMANAGER().Get();
    GameUtils::AdsManager* ads = vx ? vx->adsManager().Get() : nullptr;
    if (!ads) {
        callback(false);
        return false;
    }
    return ads->ShowRewarded(std::move(callback));
}

}  // namespace Kestrune
