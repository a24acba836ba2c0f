#pragma once
#include "engine/ui/Sprite.h"
#include "game/base/VXBehaviour.h"

#include <memory>

namespace Kestrune {

class Chest;

/// Something a chest of the chest room can hold. The reward shows itself on the chest it is given from.
class Reward : public VXBehaviour {
    ASH_ABSTRACT_COMPONENT(Reward)

    virtual void GiveReward(Chest& chest) = 0;
    /// Whether this reward can still be given.
    virtual bool HasReward() const { return true; }
    /// Its picture (the special reward's is announced while the room is open); none by default.
    virtual std::shared_ptr<const ash::Sprite> Icon() const { return nullptr; }
};

}  // namespace Kestrune
