#pragma once
// The sound of a reward landing (a claim, a video's experience), through the publisher's sound manager:
// silent when the player switched effects off, or without a publisher root.
namespace Kestrune {

class VXBehaviour;

void PlayReward(const VXBehaviour& from);

}  // namespace Kestrune
