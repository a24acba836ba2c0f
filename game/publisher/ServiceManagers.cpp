/*
 * Each manager hands itself to the publisher root that owns it on creation; without such a root it
 * stays unregistered.
 */
#include "game/publisher/ServiceManagers.h"

#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void NoInternetManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetNoInternetManager(this);
}

void PushNotificationManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetPushNotificationManager(this);
}

}  // namespace Kestrune::GameUtils
