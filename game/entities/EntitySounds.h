#pragma once
#include <string>

namespace Kestrune {

class VXBehaviour;

/// Sound effects of ghosts and monsters, through the publisher's sound manager: a random pitch in
/// [minPitch, maxPitch], no throttling key, the usual 0.03 s minimum interval. Silent without a manager.
void PlayEntitySound(const VXBehaviour& from, const std::string& name, float volume, float minPitch, float maxPitch);

}  // namespace Kestrune
