#pragma once
#include "engine/scene/Scene.h"
#include "game/base/SingletonSlot.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// One instance of T per session (T derives from VXSingleton<T>). A second instance destroys its whole
/// object at creation. The slot is not cleared on destruction: a destroyed instance reads as none, so a
/// later newcomer takes the slot.
///
/// The slot lives in the session's GameContext: `T::Instance(*this)` from any game component,
/// `T::Instance(context)` from code that holds the context.
template <class T>
class VXSingleton : public SingletonSlot<T, VXBehaviour> {
protected:
    void OnCreate() override {
        VXBehaviour::OnCreate();
        if (!this->ClaimSlot()) this->GetScene()->Destroy(&this->GetNode());
    }
};

}  // namespace Kestrune
