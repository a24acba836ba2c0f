/*
 * Loads the publisher configuration and settles its one secret. Create starts from the code
 * defaults, replaces them with the asset if it can be loaded, and always finishes with
 * ResolveSecrets, so the token comes from the environment on each path.
 */
#include "game/publisher/VXConfig.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/base/GamePlatform.h"

#include <cstdlib>

namespace Kestrune::GameUtils {

std::string VXConfig::deviceKey(const AppFacts& app) const { return app.deviceId; }

std::string VXConfig::GetAndroidId(const AppFacts& app) { return app.bundleId; }

void VXConfig::LogWarning(const std::string& msg) { ASH_LOG_WARN("GameUtils", "[GameUtils][CONFIG]{}", msg); }

VXConfig VXConfig::Create(ash::Resources& resources) {
    VXConfig config;
    // Testing for existence first lets the log tell a missing asset from an unreadable one.
    if (!resources.Exists<VXConfig>(RESOURCE_NAME)) {
        LogWarning(std::string(" no ") + RESOURCE_NAME + " resource: running on the code defaults");
    } else if (std::shared_ptr<const VXConfig> loaded = resources.Load<VXConfig>(RESOURCE_NAME)) {
        // Copies the shared const asset, so resolving secrets changes only this copy.
        config = *loaded;
    } else {
        LogWarning(std::string(" ") + RESOURCE_NAME + " could not be read: running on the code defaults");
    }
    config.ResolveSecrets();
    return config;
}

void VXConfig::ResolveSecrets() {
    if (!SocialClientToken.empty()) {
        // A secret committed with the asset would ship with every build: refuse it, and keep it out of the log.
        ash::log::AddSecret(SocialClientToken);
        LogWarning(" SocialClientToken must not be authored in the asset; it is ignored (set " +
                   std::string(SOCIAL_CLIENT_TOKEN_ENV) + " instead)");
        SocialClientToken.clear();
    }
    // A variable set to "" counts as unset and leaves the token empty.
    if (const char* token = std::getenv(SOCIAL_CLIENT_TOKEN_ENV); token && *token) {
        SocialClientToken = token;
        ash::log::AddSecret(SocialClientToken);
    }
}

}  // namespace Kestrune::GameUtils
