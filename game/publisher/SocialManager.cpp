/*
 * Finds the social SDK on the publisher root's node, starts it if the configuration has an
 * application id, and stops the game clock while the SDK's screen covers the game. An SDK already
 * initialised skips Init and goes straight to InitCallback, which Init also receives as its
 * completion callback.
 */
#include "game/publisher/SocialManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void SocialManager::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    root->SetSocialManager(this);
    if (!sdk) {
        // An SDK set beforehand is kept; otherwise the first component that implements the
        // interface is taken.
        for (size_t i = 0; i < GetNode().ComponentCount() && !sdk; ++i)
            sdk = dynamic_cast<ISocialSdk*>(GetNode().ComponentAt(i));
    }
    // Must be set before InitCallback can run, which does nothing while it is false.
    _isEnable = !root->vxConfig.SocialAppId.empty();
    if (sdk && sdk->IsInitialized()) {
        InitCallback();
        return;
    }
    if (!_isEnable) {
        VXConfig::LogWarning(" the social SDK is not initialised: no SocialAppId in the configuration");
        return;
    }
    if (!sdk) {
        VXConfig::LogWarning(" the social SDK is not on this build");
        return;
    }
    SocialSdkSettings settings;
    settings.appId = root->vxConfig.SocialAppId;
    settings.clientToken = root->vxConfig.SocialClientToken;
    // The callbacks hold a Ref and test it, so one that arrives after the manager is gone does
    // nothing.
    ash::Ref<SocialManager> self = this;
    sdk->Init(
        settings, [self](bool shown) { if (SocialManager* m = self.Get()) m->OnHideGame(shown); },
        [self] { if (SocialManager* m = self.Get()) m->InitCallback(); });
}

void SocialManager::InitCallback() {
    if (!_isEnable || !sdk) return;
    // Completion does not imply success, so the SDK is asked again before it is activated.
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
    } else {
        ASH_LOG_INFO("GameUtils", "[GameUtils] the social SDK failed to initialise");
    }
}

void SocialManager::OnHideGame(bool gameShown) {
    if (!_isEnable) return;
    GetScene()->GetTime().SetTimeScale(gameShown ? 1.f : 0.f);
}

}  // namespace Kestrune::GameUtils
