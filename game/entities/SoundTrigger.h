#pragma once
#include "game/base/VXBehaviour.h"

#include <string>

namespace Kestrune {

/// Plays one sound when its object comes into the world (a spawned effect, a projectile): the effect named
/// `nameSound`, at half volume with a random pitch.
class SoundTrigger : public VXBehaviour {
    ASH_COMPONENT(SoundTrigger)

    std::string nameSound;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, nameSound);
    }

protected:
    void OnStart() override;
};

}  // namespace Kestrune
