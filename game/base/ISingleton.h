#pragma once
#include "engine/scene/Scene.h"
#include "game/base/Module.h"
#include "game/base/SingletonSlot.h"

namespace Kestrune {

/// One instance of T per session (T derives from ISingleton<T>), on the preference-store component base.
/// A second instance removes its own component at creation (the object it sits on survives) and never
/// becomes Instance; destroying the instance clears the slot so a later one registers normally.
///
/// The slot lives in the session's GameContext: `T::Instance(*this)` from any game component,
/// `T::Instance(context)` from code that holds the context.
template <class T>
class ISingleton : public SingletonSlot<T, Module> {
public:
    /// Empties this session's slot.
    void ResetInstance() { this->ReleaseSlot(); }

protected:
    void OnCreate() override {
        Module::OnCreate();
        if (!this->ClaimSlot()) this->GetScene()->Destroy(this);
    }

    void OnDestroy() override {
        Module::OnDestroy();
        if (this->IsSingletonInstance()) ResetInstance();
    }
};

}  // namespace Kestrune
