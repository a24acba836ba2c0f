/*
 * Maps a panel name to the manager that shows it and reports whether the caller should ask again.
 * Managers are looked up on every call, so a later retry sees one that has appeared since.
 */
#include "game/publisher/PublisherPanels.h"

#include "game/publisher/AdsManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

PanelOpen OpenPanel(VXManager& root, const std::string& name) {
    if (name == "settings") {
        if (SettingManager* settings = root.settingManager().Get()) settings->Show();
        return PanelOpen::Opened;
    }
    if (name == "consent") {
        GdprManager* gdpr = root.gdprManager().Get();
        if (!gdpr) return PanelOpen::NotYet;
        gdpr->Show({});
        return PanelOpen::Opened;
    }
    AdsManager* ads = root.adsManager().Get();
    if (name == "interstitial") {
        if (!ads) return PanelOpen::NotYet;
        if (!ads->CanDisplayInterstitial()) ads->ShowInterstitial();
        return ads->ShowInterstitial({}, -1.f, true) ? PanelOpen::Opened : PanelOpen::NotYet;
    }
    if (name == "rewarded") {
        if (!ads || !ads->IsRewardBasedVideo()) return PanelOpen::NotYet;
        // The callback discards the outcome: a video opened by name grants nothing here, whether
        // or not it was watched to its end.
        ads->ShowRewarded([](bool) {});
        return PanelOpen::Opened;
    }
    return PanelOpen::Unknown;
}

}  // namespace Kestrune::GameUtils
