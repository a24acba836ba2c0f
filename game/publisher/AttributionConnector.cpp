/*
 * Creates and connects the attribution SDK once a valid key is found, then passes events and
 * consent on to it. OnCreate registers the connector with the root's MMP manager, Init builds and
 * connects the SDK, and OnUpdate drives it so that the deep-link answer reaches
 * DeferredDeeplinkCallback, which fills attributionData. The SDK pointer doubles as the connected
 * flag that the other methods test.
 */
#include "game/publisher/AttributionConnector.h"

#include "engine/core/Log.h"
#include "game/publisher/SimulatedAttributionSdk.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Kestrune::GameUtils {

bool AttributionConnector::IsValidApiKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'Z');
           });
}

std::string AttributionConnector::ApiKey() {
    const char* value = std::getenv(API_KEY_ENV);
    const std::string key = value ? value : "";
    return IsValidApiKey(key) ? key : "";
}

void AttributionConnector::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    if (MmpManager* mmp = root->mmpManager().Get()) {
        mmp->SetAttributionConnector(this);
        if (root->vxConfig.MmpAttribution) mmp->AddService(this);
    }
}

void AttributionConnector::Init() {
    if (_sdk) return;
    const std::string key = ApiKey();
    if (key.empty()) {
        // Init can run again on a resume while there is no SDK, so the flag keeps the warning to
        // one.
        if (!_missingKeyLogged)
            ASH_LOG_WARN("GameUtils", "[GameUtils] attribution stays off: {} is not set to a 32-character key",
                         API_KEY_ENV);
        _missingKeyLogged = true;
        return;
    }
    // The key is registered with the log as a secret before it reaches the factory, ahead of
    // anything the SDK might do with it.
    ash::log::AddSecret(key);
    _sdk = _factory ? _factory(key) : std::make_unique<SimulatedAttributionSdk>();
    if (!_sdk) return;
    const VXManager* root = VXMANAGER().Get();
    _sdk->SetCustomerUserId(root ? root->vxConfig.deviceKey(Platform().App()) : "");
    _sdk->Connect();
    // The answer comes later, through Update, so the callback holds a reference and drops the
    // answer if the connector is gone by then.
    ash::Ref<AttributionConnector> self = this;
    _sdk->GetDeferredDeeplink([self](const std::map<std::string, std::string>& data) {
        if (AttributionConnector* connector = self.Get()) connector->DeferredDeeplinkCallback(data);
    });
    _sdk->SubscribeImpressionRevenues();
}

void AttributionConnector::OnUpdate() {
    if (_sdk) _sdk->Update();
}

void AttributionConnector::OnPause(bool paused) {
    // A resume gives Init another try, but only after the MMP manager is initialised; once an SDK
    // exists, Init returns at once.
    if (!paused && VXMANAGER() != nullptr && VXMANAGER()->mmpManager() != nullptr && VXMANAGER()->mmpManager()->IsInitialised())
        Init();
}

void AttributionConnector::SendEvent(const std::string& eventName) {
    if (_sdk) _sdk->SendEvent(eventName);
}

void AttributionConnector::SetConsent(bool consent) {
    if (!_sdk) return;
    if (consent) {
        _sdk->OptIn();
    } else {
        _sdk->OptOut();
    }
}

// Upper bounds are exclusive: 4 gives 1, 5 gives 2, and 50 or more gives 7, the largest value
// three bits hold.
int AttributionConnector::InterstitialBucket(int n) {
    if (n <= 0) return 0;
    if (n < 5) return 1;
    if (n < 10) return 2;
    if (n < 15) return 3;
    if (n < 20) return 4;
    if (n < 25) return 5;
    if (n < 50) return 6;
    return 7;
}

// Results are multiples of 8, which leaves the low three bits free for InterstitialBucket: 7
// rewarded videos give 32 and 12 interstitials give 3, so both fit into 35 without overlap.
int AttributionConnector::RewardedBucket(int n) {
    if (n <= 0) return 0;
    if (n == 1) return 8;
    if (n == 2) return 16;
    if (n < 5) return 24;
    if (n < 10) return 32;
    if (n < 15) return 40;
    if (n < 20) return 48;
    return 56;
}

int AttributionConnector::GetInters() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return InterstitialBucket(data ? data->GetInterstitialsNb() : 0);
}

int AttributionConnector::GetRewards() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return RewardedBucket(data ? data->GetRewardedsNb() : 0);
}

void AttributionConnector::DeferredDeeplinkCallback(const std::map<std::string, std::string>& data) {
    attributionData.is_init = true;
    // A name missing from the answer leaves its field as it was, whereas the two flags below fall
    // back to false.
    const auto copy = [&data](const char* name, std::optional<std::string>& field) {
        if (auto it = data.find(name); it != data.end()) field = it->second;
    };
    copy("advertising_id", attributionData.advertising_id);
    copy("ad_network", attributionData.ad_network);
    copy("campaign_id", attributionData.campaign_id);
    copy("campaign_name", attributionData.campaign_name);
    copy("site_id", attributionData.site_id);
    copy("referrer", attributionData.referrer);
    copy("deferred_deeplink_url", attributionData.deferred_deeplink_url);
    const auto isTrue = [&data](const char* name) {
        auto it = data.find(name);
        if (it == data.end()) return false;
        std::string text = it->second;
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text == "true";
    };
    attributionData.clicked_link = isTrue("clicked_link");
    attributionData.is_first_session = isTrue("is_first_session");
}

}  // namespace Kestrune::GameUtils
