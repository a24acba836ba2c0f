#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// The camera rig as a scene service. Minimal on purpose: following, zoom steps, shakes and the boss
/// camera belong to the camera work of the user-interface subsystem, which completes this class.
class Cam : public VXBehaviour {
    ASH_COMPONENT(Cam)
};

}  // namespace Kestrune
