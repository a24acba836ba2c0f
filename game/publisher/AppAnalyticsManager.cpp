/*
 * Keeps app-analytics events in a bounded in-memory queue and the latest parameters per name in a
 * separate map that is not trimmed, so parameters stay readable after their event has left the
 * queue.
 */
#include "game/publisher/AppAnalyticsManager.h"

#include "engine/core/Log.h"
#include "game/publisher/VXManager.h"

#include <algorithm>

namespace Kestrune::GameUtils {

void AppAnalyticsManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetAppAnalyticsManager(this);
}

void AppAnalyticsManager::OnStart() {
    // The dependency check of the desktop stand-in always passes, one frame later as an SDK's would.
    RunAfter(0.f, [this] { _collectionEnabled = true; }, true);
}

void AppAnalyticsManager::LogEvent(const std::string& name) {
    ASH_LOG_DEBUG("GameUtils", "[GameUtils] analytics event {}", name);
    // Appended first and trimmed after: the 257th event drops the oldest one, leaving 256.
    _events.push_back(name);
    if (_events.size() > MAX_KEPT_EVENTS) _events.pop_front();
}

void AppAnalyticsManager::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    LogEvent(name);
    _lastParameters[name] = parameters;
}

const std::vector<AppAnalyticsManager::Parameter>* AppAnalyticsManager::LastParameters(const std::string& name) const {
    // The returned pointer looks into the map, so the next event logged with parameters under this
    // name changes what it shows.
    auto it = _lastParameters.find(name);
    return it == _lastParameters.end() ? nullptr : &it->second;
}

size_t AppAnalyticsManager::CountLogged(const std::string& name) const {
    return size_t(std::count(_events.begin(), _events.end(), name));
}

}  // namespace Kestrune::GameUtils
