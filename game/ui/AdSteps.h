#pragma once
// The advert steps between screens, shared by the menus: a screen change waits for the interstitial (which
// may not be due, then it goes on at once) and a reward waits for the video's verdict.
#include <functional>

namespace Kestrune {

class VXBehaviour;

/// Asks for an interstitial and runs `then` once its flow ended: at once when none may show, after it closed
/// when one shows. Without an ad layer in the scene `then` runs at once.
void AfterInterstitial(const VXBehaviour& from, std::function<void()> then);

/// Asks for a rewarded video; `then(true)` only when it was watched to its end. Without an ad layer the
/// answer is false at once.
void AfterRewarded(const VXBehaviour& from, std::function<void(bool)> then);

}  // namespace Kestrune
