/*
 * Passes the values of two environment variables to the log as secrets to mask; an unset or empty
 * variable is skipped.
 */
#include "game/publisher/Secrets.h"

#include "engine/core/Log.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXConfig.h"

#include <cstdlib>

namespace Kestrune::GameUtils {

void MaskSecretsInLogs() {
    for (const char* name : {AdsManager::SDK_KEY_ENV, VXConfig::SOCIAL_CLIENT_TOKEN_ENV})
        if (const char* value = std::getenv(name); value && *value) ash::log::AddSecret(value);
}

}  // namespace Kestrune::GameUtils
