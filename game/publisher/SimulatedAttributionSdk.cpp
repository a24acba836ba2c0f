/*
 * Simulates the attribution service with plain state: requests for the deep link wait in a list
 * until an Update finds the service connected, whereas events sent before Connect are dropped.
 */
#include "game/publisher/SimulatedAttributionSdk.h"

namespace Kestrune::GameUtils {

SimulatedAttributionSdk::SimulatedAttributionSdk(std::map<std::string, std::string> attribution)
    : _attribution(std::move(attribution)) {}

std::map<std::string, std::string> SimulatedAttributionSdk::DefaultAttribution() {
    return {{"ad_network", "organic"}, {"clicked_link", "false"}, {"is_first_session", "true"}};
}

void SimulatedAttributionSdk::GetDeferredDeeplink(DeeplinkCallback callback) {
    if (callback) _waiting.push_back(std::move(callback));
}

void SimulatedAttributionSdk::SendEvent(const std::string& name) {
    if (connected) events.push_back(name);
}

void SimulatedAttributionSdk::Update() {
    if (!connected || _waiting.empty()) return;
    std::vector<DeeplinkCallback> due;
    // Emptied before the calls, so a callback may ask again; its new request waits for the next
    // Update.
    due.swap(_waiting);
    for (auto& callback : due) callback(_attribution);
}

}  // namespace Kestrune::GameUtils
