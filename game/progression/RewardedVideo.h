#pragma once
#include <functional>

namespace Kestrune {

class VXBehaviour;

/// Asks the publisher layer for a rewarded video on behalf of `from`; `callback(true)` once it was watched
/// to its end, `callback(false)` when it was not (at once when no video can be shown, or there is no ad
/// layer). Returns whether a video is showing.
bool RequestRewardedVideo(const VXBehaviour& from, std::function<void(bool)> callback);

}  // namespace Kestrune
