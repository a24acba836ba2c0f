/*
 * Assembles the publisher root: one node carrying the configured VXManager and the other managers,
 * handed to the application's scene in one step. The configuration is filled first, then the
 * managers are collected in a list, sorted by execution order and attached to the node. The node
 * joins the scene only when complete, so the managers' creation handlers can rely on that order.
 * Calling it again while a root is alive builds nothing.
 */
#include "game/publisher/VXBootstrapper.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/AttributionConnector.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/I18nResourcesManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/ServiceManagers.h"
#include "game/publisher/SocialManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"
#include "game/publisher/sim/SimulatedSocialSdk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Kestrune::GameUtils {

VXManager& VXBootstrapper::ExecuteVXManager(ash::Application& app) {
    // Guards against a second set of managers: the live root is returned with its configuration
    // untouched.
    if (VXManager* live = GameContext::Of(app.GetScene()).services.vxManager.Get()) return *live;

    auto root = std::make_unique<VXManager>();
    if (ash::Resources* resources = ash::Resources::Of(app)) {
        // The configuration goes in before the root is moved into the list, so it is in place by
        // the time the node enters the scene.
        root->vxConfig = VXConfig::Create(*resources);
    } else {
        VXConfig::LogWarning(" no resource loader: running on the code defaults");
        // VXConfig::Create resolves the secrets itself; this path bypasses it and has to make the
        // call on its own.
        root->vxConfig.ResolveSecrets();
    }

    std::vector<std::unique_ptr<ash::Component>> managers;
    // Ownership moves into the list and root is null from here on, which is why the end of the
    // method fetches the manager from the node.
    managers.push_back(std::move(root));
    managers.push_back(std::make_unique<VXDataManager>());
    managers.push_back(std::make_unique<AppAnalyticsManager>());
    managers.push_back(std::make_unique<AnalyticsManager>());
    managers.push_back(std::make_unique<ABTestingManager>());
    managers.push_back(std::make_unique<MmpManager>());
    managers.push_back(std::make_unique<AttributionConnector>());
    managers.push_back(std::make_unique<RequestManager>());
    managers.push_back(std::make_unique<SocialManager>());
    managers.push_back(std::make_unique<GdprManager>());
    managers.push_back(std::make_unique<NoInternetManager>());
    managers.push_back(std::make_unique<PushNotificationManager>());
    managers.push_back(std::make_unique<VibrationManager>());
    managers.push_back(std::make_unique<I18nResourcesManager>());
    managers.push_back(std::make_unique<I18nManager>());
    managers.push_back(std::make_unique<AdsManager>());
    managers.push_back(std::make_unique<SettingManager>());
    managers.push_back(std::make_unique<SoundManager>());
    // The desktop's stand-ins for the platform SDKs; a phone build adds its connectors here instead.
    managers.push_back(std::make_unique<SimulatedAdService>());
    managers.push_back(std::make_unique<SimulatedSocialSdk>());
    // The engine creates the components of one object in their order on it: sorting by execution order
    // makes that the creation order the managers rely on.
    std::stable_sort(managers.begin(), managers.end(), [](const auto& a, const auto& b) {
        // The sort is stable, so managers with equal execution order keep the sequence in which
        // they were pushed above. Moving a push_back line can therefore change the creation order
        // among equals.
        return a->Type().executionOrder < b->Type().executionOrder;
    });

    auto node = std::make_unique<ash::Node>("VXManager");
    for (auto& manager : managers) node->AddComponent(std::move(manager));
    // Adopt takes ownership of the node; the reference returned below is valid only as long as
    // that node lives.
    ash::Node* adopted = app.GetScene().Adopt(std::move(node));
    return *adopted->GetComponent<VXManager>();
}

}  // namespace Kestrune::GameUtils
