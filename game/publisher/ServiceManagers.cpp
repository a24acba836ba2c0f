#include "game/publisher/ServiceManagers.h"

#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void SocialManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetSocialManager(this);
}

bool SocialManager::IsEnabled() const { return VXMANAGER() != nullptr && !VXMANAGER()->vxConfig.SocialAppId.empty(); }

void GdprManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetGdprManager(this);
}

void NoInternetManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetNoInternetManager(this);
}

void PushNotificationManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetPushNotificationManager(this);
}

}  // namespace Kestrune::GameUtils
