/*
 * Defers the answer to an initialisation request and relays screen changes to the stored hide
 * handler.
 */
#include "game/publisher/sim/SimulatedSocialSdk.h"

namespace Kestrune::GameUtils {

void SimulatedSocialSdk::Init(const SocialSdkSettings& settings, std::function<void(bool)> onHide,
                              std::function<void()> onInitialised) {
    ++_inits;
    _onHide = std::move(onHide);
    const bool configured = !settings.appId.empty();
    RunAfter(0.f, [this, configured, done = std::move(onInitialised)] {
        // Set before done runs, which is called even when the app id is empty.
        _initialized = configured;
        if (done) done();
    }, true);
}

void SimulatedSocialSdk::SetScreenShown(bool shown) {
    if (_onHide) _onHide(!shown);
}

}  // namespace Kestrune::GameUtils
