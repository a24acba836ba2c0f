/*
 * Makes the publisher layer's components known to the registry, one Register call per concrete
 * class. The class is passed as a template argument, so its full definition has to be included
 * above; a forward declaration would not do. MmpBaseManager has no entry because it is a base
 * class without ASH_COMPONENT, while MmpManager, which holds references to such services, has one.
 */
#include "game/publisher/PublisherComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/I18nResourcesManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/CrossPromotion.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/ServiceManagers.h"
#include "game/publisher/SocialManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/SoundElement.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/SoundResourcesManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"
#include "game/publisher/sim/SimulatedSocialSdk.h"

namespace Kestrune::GameUtils {

void RegisterPublisherComponents(ash::ComponentRegistry& registry) {
    registry.Register<VXManager>();
    registry.Register<VXDataManager>();
    registry.Register<AppAnalyticsManager>();
    registry.Register<AnalyticsManager>();
    registry.Register<ABTestingManager>();
    registry.Register<MmpManager>();
    registry.Register<RequestManager>();
    registry.Register<SocialManager>();
    registry.Register<GdprManager>();
    registry.Register<UtilsAds>();
    registry.Register<Ads>();
    registry.Register<NoInternetManager>();
    registry.Register<PushNotificationManager>();
    registry.Register<VibrationManager>();
    registry.Register<I18nResourcesManager>();
    registry.Register<I18nManager>();
    registry.Register<I18nElement>();
    registry.Register<AdsManager>();
    registry.Register<SettingManager>();
    registry.Register<SoundManager>();
    registry.Register<SoundResourcesManager>();
    registry.Register<SoundElement>();
    // The simulated ad and social services are registered with no platform condition at this
    // point, next to the managers. Registering a type makes it available under the registry but
    // creates nothing here, so choosing between a simulated service and a real SDK is not decided
    // by these two lines.
    registry.Register<SimulatedAdService>();
    registry.Register<SimulatedSocialSdk>();
}

}  // namespace Kestrune::GameUtils
