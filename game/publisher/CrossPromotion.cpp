/*
 * Builds the addresses of the cross-promotion endpoint and moves the box's button on and off
 * screen. Ads registers itself as the session's box when created and parks its button, while Play
 * brings it back. UtilsAds reads the session's root for the common parameters and the linked box
 * for the ad.
 */
#include "game/publisher/CrossPromotion.h"

#include "engine/core/Log.h"
#include "engine/net/PercentEncoding.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

std::string UtilsAds::GetUrl(const std::string& action) const {
    const VXManager* root = VXMANAGER().Get();
    const RequestManager* requests = root ? root->requestManager().Get() : nullptr;
    std::string url = requests ? requests->GetUrl("ads/" + action) : RequestManager::GetUrlEmptyStatic(root, "ads/" + action);
    if (const Ads* promo = box.Get(); promo && promo->ad) {
        const AdJson& ad = *promo->ad;
        // The ad is appended with a leading "&", so the address built above must already hold a
        // query. Only the key is text and needs encoding.
        url += "&ads_game_key=" + ash::PercentEncode(ad.game_key) +
               "&ads_game_id=" + std::to_string(ad.game_id) + "&ads_device_id=" + std::to_string(ad.device_id) +
               "&ads_video_id=" + std::to_string(ad.video_id);
    }
    return url;
}

void UtilsAds::RequestAd(OnComplete action) {
    const VXManager* root = VXMANAGER().Get();
    // On this path the callback is not run at all, so a caller must not wait for it.
    if (!root || root->vxConfig.gameVxId.empty()) return;
    ASH_LOG_DEBUG("GameUtils", "[GameUtils - Request] cross-promotion request not sent: {}", GetUrl("request"));
    if (action) action(std::nullopt);
}

void Ads::OnCreate() {
    SetCrossPromo(this);
    if (ash::Button* b = button.Get()) b->GetNode().SetLocalPosition({OFF_SCREEN, 0.f, 0.f});
}

void Ads::Play() {
    if (ash::Button* b = button.Get()) {
        b->GetNode().SetLocalPosition({0.f, 0.f, 0.f});
        if (auto* rt = b->GetNode().GetComponent<ash::RectTransform>()) rt->anchoredPosition = {0.f, 0.f};
    }
    if (UtilsAds* utils = utilsAds.Get()) utils->DisplayAd();
    _willShow = false;
    _needRequesting = true;
}

}  // namespace Kestrune::GameUtils
