/*
 * Looks up the ads manager and hands it the caller's continuation, or answers on the spot when
 * there is none.
 */
#include "game/ui/AdSteps.h"

#include "game/base/VXBehaviour.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {
namespace {

GameUtils::AdsManager* Ads(const VXBehaviour& from) {
    GameUtils::VXManager* root = from.VXMANAGER().Get();
    return root ? root->adsManager().Get() : nullptr;
}

}  // namespace

void AfterInterstitial(const VXBehaviour& from, std::function<void()> then) {
    if (GameUtils::AdsManager* ads = Ads(from)) ads->ShowInterstitial(std::move(then));
    else if (then) then();
}

void AfterRewarded(const VXBehaviour& from, std::function<void(bool)> then) {
    // Unlike AfterInterstitial, an empty callback returns before any video is requested.
    if (!then) return;
    if (GameUtils::AdsManager* ads = Ads(from)) ads->ShowRewarded(std::move(then));
    else then(false);
}

}  // namespace Kestrune
